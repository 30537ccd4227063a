#pragma once
// Every entry from the event loop runs through Guarded: an exception ends that
// entry only; its message is shown in a modal message box and the loop goes on.
#include <functional>
#include <string>

void ShowExceptionMessage(const std::string& Message);
// Tests replace the message box; an empty function restores it.
void SetExceptionSink(std::function<void(const std::string&)> Sink);

template <class F>
void Guarded(F&& Body) {
  try {
    Body();
  } catch (const std::exception& E) {
    ShowExceptionMessage(E.what());
  } catch (...) {
    ShowExceptionMessage("Unknown error");
  }
}

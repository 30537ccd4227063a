#pragma once
// The program's plain messages: a modal message box with one OK button.
#include <functional>
#include <string>

void ShowMessage(const std::string& Text);
// Tests replace the message box; an empty function restores it.
void SetMessageSink(std::function<void(const std::string&)> Sink);

// The box under every message: modal over the active window, titled
// "Zembrat", one OK button; an error shows the error icon. No sink is asked.
enum class TMessageKind { Plain, Error };
void ShowMessageBox(TMessageKind Kind, const std::string& Text);

#pragma once
// The program's plain messages: a modal message box with one OK button.
#include <functional>
#include <string>

void ShowMessage(const std::string& Text);
// Tests replace the message box; an empty function restores it.
void SetMessageSink(std::function<void(const std::string&)> Sink);

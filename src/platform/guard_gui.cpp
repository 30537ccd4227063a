#include <QApplication>
#include <cstdio>

#include "platform/guard.h"
#include "platform/message_box.h"

namespace {
std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> S;
  return S;
}
}  // namespace

void SetExceptionSink(std::function<void(const std::string&)> NewSink) { Sink() = std::move(NewSink); }

void ShowExceptionMessage(const std::string& Message) {
  if (Sink()) {
    Sink()(Message);
    return;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // No window system to show it on: the message must still not be lost.
    std::fprintf(stderr, "Zembrat: %s\n", Message.c_str());
    return;
  }
  // Frames go on behind the box, in its own event loop; one that fails in
  // every frame would otherwise open a box over the box on every frame.
  static bool Showing = false;
  if (Showing) return;
  Showing = true;
  ShowMessageBox(TMessageKind::Error, Message);
  Showing = false;
}

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/guard.h"
#include "platform/message_box.h"

namespace {
std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> S;
  return S;
}

// One line on stderr, whatever line breaks the message holds.
void WriteErrorLine(std::string Message) {
  for (char& C : Message) {
    if (C == '\n' || C == '\r') C = ' ';
  }
  std::fprintf(stderr, "Zembrat: %s\n", Message.c_str());
}

// Errors raised while the error box is open get no box of their own, so they
// go to stderr. A fault in every frame raises the same message hundreds of
// times a second: each text is written once, at most MaxTexts texts in all,
// and when the box closes one line counts the rest.
class TErrorsBehindBox {
 public:
  void Take(const std::string& Message) {
    if (FWritten.size() == MaxTexts ||
        std::find(FWritten.begin(), FWritten.end(), Message) != FWritten.end()) {
      ++FUnwritten;
      return;
    }
    FWritten.push_back(Message);
    WriteErrorLine(Message);
  }
  void BoxClosed() {
    if (FUnwritten > 0) {
      std::fprintf(stderr, "Zembrat: %zu more errors were raised while the error box was open\n",
                   FUnwritten);
    }
    FWritten.clear();
    FUnwritten = 0;
  }

 private:
  static constexpr size_t MaxTexts = 20;
  std::vector<std::string> FWritten;
  size_t FUnwritten = 0;
};
}  // namespace

void SetExceptionSink(std::function<void(const std::string&)> NewSink) { Sink() = std::move(NewSink); }

void ShowExceptionMessage(const std::string& Message) {
  if (Sink()) {
    Sink()(Message);
    return;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // No window system to show it on: the message must still not be lost.
    WriteErrorLine(Message);
    return;
  }
  // Frames go on behind the box, in its own event loop; one that fails in
  // every frame would otherwise open a box over the box on every frame.
  static bool Showing = false;
  static TErrorsBehindBox Behind;
  if (Showing) {
    Behind.Take(Message);
    return;
  }
  Showing = true;
  ShowMessageBox(TMessageKind::Error, Message);
  Showing = false;
  Behind.BoxClosed();
}

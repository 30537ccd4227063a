#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "platform/guard.h"
#include "platform/modal.h"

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
  QMessageBox Box(QMessageBox::Critical, QStringLiteral("Zembrat"), QString::fromStdString(Message),
                  QMessageBox::Ok, QApplication::activeWindow());
  ExecModal(Box);
}

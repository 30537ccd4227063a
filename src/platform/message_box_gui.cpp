#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace {
std::function<void(const std::string&)> MessageSink;
}  // namespace

void ShowMessage(const std::string& Text) {
  if (MessageSink) {
    MessageSink(Text);
    return;
  }
  QMessageBox Box(QMessageBox::NoIcon, QStringLiteral("Zembrat"), QString::fromStdString(Text),
                  QMessageBox::Ok, QApplication::activeWindow());
  Box.exec();
}

void SetMessageSink(std::function<void(const std::string&)> Sink) { MessageSink = std::move(Sink); }

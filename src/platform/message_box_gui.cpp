#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/modal.h"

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
  ExecModal(Box);
}

void SetMessageSink(std::function<void(const std::string&)> Sink) { MessageSink = std::move(Sink); }

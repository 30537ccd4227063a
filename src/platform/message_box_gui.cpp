/*
 * Sends plain messages to a replaceable sink or, when none is set, to a modal box. ShowMessageBox
 * goes straight to the box, so what is shown through it never reaches the sink.
 */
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
  ShowMessageBox(TMessageKind::Plain, Text);
}

void ShowMessageBox(TMessageKind Kind, const std::string& Text) {
  const QMessageBox::Icon Icon =
      Kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
  QMessageBox Box(Icon, QStringLiteral("Zembrat"), QString::fromStdString(Text), QMessageBox::Ok,
                  QApplication::activeWindow());
  // Blocks until the box is closed, so Box can live on the stack.
  ExecModal(Box);
}

void SetMessageSink(std::function<void(const std::string&)> Sink) { MessageSink = std::move(Sink); }

/*
 * Runs a dialog and reactivates its owner window afterwards.
 */
#include "platform/modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

int ExecModal(QDialog& Dialog) {
  // Chosen before exec, while the active window is still the owner; the weak pointer turns null if
  // that window is destroyed meanwhile.
  QPointer<QWidget> Owner =
      Dialog.parentWidget() != nullptr ? Dialog.parentWidget()->window() : QApplication::activeWindow();
  const int Result = Dialog.exec();
  if (Owner != nullptr && Owner->isVisible()) Owner->activateWindow();
  return Result;
}

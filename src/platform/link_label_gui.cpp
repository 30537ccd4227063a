/*
 * Turns a mouse release that IsClick accepts into the Click signal.
 */
#include "platform/link_label.h"

#include "platform/click.h"

TLinkLabel::TLinkLabel(QWidget* Parent) : QLabel(Parent) {}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* Event) {
  if (IsClick(*this, *Event)) emit Click();
}

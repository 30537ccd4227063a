#pragma once
// What the controls that report clicks count as one.
#include <QMouseEvent>
#include <QWidget>

// The left button released over the control; let go anywhere else, it is no
// click.
inline bool IsClick(const QWidget& Control, const QMouseEvent& Event) {
  return Event.button() == Qt::LeftButton && Control.rect().contains(Event.position().toPoint());
}

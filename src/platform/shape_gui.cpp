/*
 * Paints a filled rectangle with a black outline and reports mouse presses through a guarded
 * callback.
 */
#include "platform/shape.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/canvas.h"
#include "platform/guard.h"

TShape::TShape(QWidget* Parent) : QWidget(Parent) {}

void TShape::SetBrushColor(TColor C) {
  FBrushColor = C;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter P(this);
  P.fillRect(rect(), QColor(ToQRgb(FBrushColor)));
  P.setPen(Qt::black);
  // A one-pixel outline reaches one pixel beyond the given width and height, so the rectangle is
  // shrunk to keep its right and bottom edges inside the widget.
  P.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TShape::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
  if (OnMouseDown) Guarded([this] { OnMouseDown(); });
}

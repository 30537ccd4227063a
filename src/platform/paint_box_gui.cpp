#include "platform/paint_box.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget* Parent, int32_t Width, int32_t Height)
    : QWidget(Parent), FBitmap(Width, Height) {
  FBitmap.Image().fill(Qt::black);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void TPaintBox::mousePressEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  emit MouseDown(P.x(), P.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  emit MouseMove(P.x(), P.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  emit MouseUp(P.x(), P.y());
}

void TPaintBox::Flipped(const TChangedRects& Rects) {
  if (Rects.Count() == 0) return;
  FFlipped = true;
  // Only these go to the window system, not the whole picture.
  QRegion Region;
  for (const TRect& R : Rects) Region += QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
  update(Region);
}

void TPaintBox::paintEvent(QPaintEvent* Event) {
  // A flip's own repaint must not copy again: what the frame writes after its
  // flip (the countdown) reaches the screen with the next frame.
  if (!FFlipped) emit Paint();
  FFlipped = false;
  QPainter P(this);
  for (const QRect& R : Event->region()) P.drawImage(R.topLeft(), FBitmap.Image(), R);
}

#include "platform/paint_box.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget* Parent, int32_t Width, int32_t Height)
    : QWidget(Parent), FBitmap(Width, Height), FShowTimer(new QTimer(this)) {
  FShowTimer->setSingleShot(true);
  connect(FShowTimer, &QTimer::timeout, this, &TPaintBox::ShowPending);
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
  // Only these go to the window system, not the whole picture.
  for (const TRect& R : Rects) FPending += QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
  if (FPending.isEmpty() || FShowTimer->isActive()) return;
  const qint64 Since = FSinceShow.isValid() ? FSinceShow.elapsed() : MinShowIntervalMs;
  if (Since >= MinShowIntervalMs) {
    ShowPending();
  } else {
    FShowTimer->start(static_cast<int>(MinShowIntervalMs - Since));
  }
}

void TPaintBox::ShowPending() {
  if (FPending.isEmpty()) return;
  FFlipped = true;
  update(FPending);
  FPending = QRegion();
  FSinceShow.start();
}

void TPaintBox::paintEvent(QPaintEvent* Event) {
  // A flip's own repaint must not copy again: what the frame writes after its
  // flip (the countdown) reaches the screen with the next frame.
  if (!FFlipped) emit Paint();
  FFlipped = false;
  QPainter P(this);
  for (const QRect& R : Event->region()) P.drawImage(R.topLeft(), FBitmap.Image(), R);
}

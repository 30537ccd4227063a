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

// Where visible siblings stacked above it fill their background, the paint
// box cannot be seen: a repaint asked for there would only make the window
// system repaint them too.
QRegion TPaintBox::HiddenBySiblings() const {
  QRegion Hidden;
  const QWidget* Parent = parentWidget();
  if (Parent == nullptr) return Hidden;
  const QObjectList& Siblings = Parent->children();
  for (qsizetype I = Siblings.indexOf(this) + 1; I < Siblings.size(); ++I) {
    const auto* W = qobject_cast<const QWidget*>(Siblings[I]);
    if (W == nullptr || W->isWindow() || !W->isVisible() || !W->autoFillBackground()) continue;
    if (W->palette().brush(W->backgroundRole()).isOpaque()) {
      Hidden += W->geometry().translated(-pos());
    }
  }
  return Hidden;
}

void TPaintBox::ShowPending() {
  const QRegion Shown = FPending - HiddenBySiblings();
  FPending = QRegion();
  if (Shown.isEmpty()) return;
  FFlipped = true;
  update(Shown);
  FSinceShow.start();
}

void TPaintBox::paintEvent(QPaintEvent* Event) {
  // A flip's own repaint must not copy again: what the frame writes after its
  // flip (the countdown) reaches the screen with the next frame.
  if (!FFlipped) emit Paint();
  FFlipped = false;
  QPainter P(this);
  // One rectangle clip at a time: within it the image is copied row by row,
  // where a clip of several rectangles would blend it span by span, spread
  // over Qt's thread pool.
  for (const QRect& R : Event->region()) {
    P.setClipRect(R);
    P.drawImage(R.topLeft(), FBitmap.Image(), R);
  }
}

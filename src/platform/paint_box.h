#pragma once
// The paint box: a control that shows its own bitmap and reports the mouse.
#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "platform/canvas.h"

// The screen shows the paint box's own bitmap, which its owner fills.
class TPaintBox : public QWidget {
  Q_OBJECT
 public:
  TPaintBox(QWidget* Parent, int32_t Width, int32_t Height);
  TCanvas* Canvas() { return FBitmap.Canvas(); }
  const QImage& Image() const { return FBitmap.Image(); }
  // The bitmap was just filled in these rectangles: show them as they are.
  void Flipped(const TChangedRects& Rects);
  // The shortest time between two repaints that flips ask for. A screen shows
  // a few hundred pictures a second at most, while frames come thousands of
  // times a second, and every repaint costs the window system the same much;
  // the bitmap itself is always up to date. 0 repaints after every flip.
  static constexpr int32_t DefaultShowIntervalMs = 5;
  int32_t MinShowIntervalMs = DefaultShowIntervalMs;

 signals:
  // Mouse on the arena, in paint-box pixels; moves come without a button too.
  void MouseDown(int32_t X, int32_t Y);
  void MouseMove(int32_t X, int32_t Y);
  void MouseUp(int32_t X, int32_t Y);
  // A repaint the window system asked for, before the bitmap goes to the
  // screen, so the handler can refresh it.
  void Paint();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void ShowPending();
  QRegion HiddenBySiblings() const;

  TBitmap FBitmap;
  bool FFlipped = false;
  QRegion FPending;  // flipped, not yet handed to the window system
  QElapsedTimer FSinceShow;
  QTimer* FShowTimer;
};

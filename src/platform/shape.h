#pragma once
// The shape control, as a filled rectangle.
#include <QWidget>
#include <functional>

#include "platform/types.h"

// The colour swatch: a rectangle in its brush colour.
class TShape : public QWidget {
  Q_OBJECT
 public:
  explicit TShape(QWidget* Parent = nullptr);
  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor C);

  // Any mouse button pressed on the swatch.
  std::function<void()> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

 private:
  TColor FBrushColor = 0xFFFFFF;
};

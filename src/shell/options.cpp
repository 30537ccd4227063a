#include "shell/options.h"

#include <QPainter>

TForm3* Form3 = nullptr;

TShape::TShape(QWidget* Parent) : QWidget(Parent) {}

void TShape::SetBrushColor(TColor C) {
  FBrushColor = C;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter P(this);
  const QColor C(FBrushColor & 0xFF, (FBrushColor >> 8) & 0xFF, (FBrushColor >> 16) & 0xFF);
  P.fillRect(rect(), C);
  P.setPen(Qt::black);
  P.drawRect(rect().adjusted(0, 0, -1, -1));
}

TForm3::TForm3(QWidget* Parent) : QDialog(Parent) {
  p1_color = new TShape(this);
  p2_color = new TShape(this);
}

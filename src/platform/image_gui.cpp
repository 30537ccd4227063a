#include "platform/image.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget* Parent) : QWidget(Parent), FPicture(std::make_unique<TBitmap>()) {}

void TImage::LoadPicture(const QImage& Image) {
  FPicture = std::make_unique<TBitmap>(Image);
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  QPainter P(this);
  P.drawImage(0, 0, FPicture->Image());
}

void TImage::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) {
    emit Click();
  }
}

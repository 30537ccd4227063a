/*
 * Painting draws the current bitmap from the top-left corner, without fitting it to the control.
 */
#include "platform/image.h"

#include <QPainter>

#include "platform/click.h"

// A default bitmap from the start lets a paint before any load dereference FPicture.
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
  if (IsClick(*this, *Event)) emit Click();
}

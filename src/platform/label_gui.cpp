#include "platform/label.h"

#include <QLabel>
#include <algorithm>

void PlaceLabelEndingAt(QLabel* Label, const QRect& Place) {
  const QSize Text = Label->sizeHint();
  const int Width = std::max(Place.width(), Text.width());
  const int Height = std::max(Place.height(), Text.height());
  Label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Label->setGeometry(Place.right() + 1 - Width, Place.top(), Width, Height);
}

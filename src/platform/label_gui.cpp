/*
 * Moves a label and sizes it to its caption, the corner staying put.
 */
#include "platform/label.h"

#include <QLabel>

QLabel* PlaceLabel(QLabel* Label, int32_t Left, int32_t Top) {
  Label->move(Left, Top);
  Label->adjustSize();
  return Label;
}

#pragma once
// Labels placed for the original face, shown in whatever face stands in for it.
#include <QRect>

class QLabel;

// Puts the label at Place with its caption ending where Place ends: a wider
// stand-in face grows the label to the left, so the caption stays whole and
// keeps its gap to the control it names on the right.
void PlaceLabelEndingAt(QLabel* Label, const QRect& Place);

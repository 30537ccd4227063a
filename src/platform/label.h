#pragma once
// Labels placed for the original face, shown in whatever face stands in for it.
#include <cstdint>

class QLabel;

// Puts the label's top left corner at (Left, Top) and sizes it to its
// caption, as an auto-sized label is: a wider stand-in face grows it to the
// right, so the caption stays whole. Returns the label.
QLabel* PlaceLabel(QLabel* Label, int32_t Left, int32_t Top);

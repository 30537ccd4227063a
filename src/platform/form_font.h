#pragma once
// The face every window and dialog is laid out for.
#include <QFont>

// "MS Sans Serif" at 11 pixels, with the face that stands in for it where the
// system lacks it.
QFont FormFont();

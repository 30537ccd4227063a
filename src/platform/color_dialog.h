#pragma once
// The colour dialog, with a seam for tests.
#include <functional>

#include "platform/types.h"

class QWidget;

// The colour chooser shared by both swatches. It opens on the colour last
// confirmed in it, black at first, never on the swatch's own colour.
class TColorDialog {
 public:
  TColor Color = clBlack;
  // Runs the chooser modally on C; true with C changed when the user
  // confirms. Tests replace it; by default it is the desktop's colour dialog.
  std::function<bool(TColor& C, QWidget* Parent)> Chooser;

  bool Execute(QWidget* Parent);
};

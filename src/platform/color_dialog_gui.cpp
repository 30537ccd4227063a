#include "platform/color_dialog.h"

#include <QColorDialog>

#include "platform/canvas.h"
#include "platform/modal.h"

namespace {

// Shown like the program's other dialogs, so that the window it was opened
// from has the focus again when it closes.
bool RunColorChooser(TColor& C, QWidget* Parent) {
  QColorDialog Chooser(QColor(ToQRgb(C)), Parent);
  if (ExecModal(Chooser) != QDialog::Accepted) return false;
  C = FromQRgb(Chooser.selectedColor().rgb());
  return true;
}

}  // namespace

bool TColorDialog::Execute(QWidget* Parent) {
  TColor C = Color;
  const bool Confirmed = Chooser ? Chooser(C, Parent) : RunColorChooser(C, Parent);
  if (Confirmed) Color = C;
  return Confirmed;
}

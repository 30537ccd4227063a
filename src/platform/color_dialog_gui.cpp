#include "platform/color_dialog.h"

#include <QColorDialog>

#include "platform/canvas.h"

namespace {

bool RunColorChooser(TColor& C, QWidget* Parent) {
  const QColor Chosen = QColorDialog::getColor(QColor(ToQRgb(C)), Parent);
  if (!Chosen.isValid()) return false;
  C = FromQRgb(Chosen.rgb());
  return true;
}

}  // namespace

bool TColorDialog::Execute(QWidget* Parent) {
  TColor C = Color;
  const bool Confirmed = Chooser ? Chooser(C, Parent) : RunColorChooser(C, Parent);
  if (Confirmed) Color = C;
  return Confirmed;
}

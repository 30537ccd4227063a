#pragma once
// The options dialog: each player's keys, colour, type and skill, kept in "options.dat".
#include <QDialog>
#include <QWidget>

#include "platform/types.h"

// The colour swatch: a rectangle in its brush colour.
class TShape : public QWidget {
  Q_OBJECT
 public:
  explicit TShape(QWidget* Parent = nullptr);
  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor C);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TColor FBrushColor = 0xFFFFFF;
};

class TForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* Parent = nullptr);  // Create: builds the controls and loads the settings

  TShape* p1_color = nullptr;
  TShape* p2_color = nullptr;
};

extern TForm3* Form3;

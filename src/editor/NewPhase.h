#pragma once
// The new-phase dialog: a name, a number of positions and their time.
#include <QDialog>
#include <cstdint>
#include <string>

#include "platform/spin_edit.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* Parent = nullptr);

  QLabel* Label3 = nullptr;
  QLineEdit* Name = nullptr;
  QLabel* Label1 = nullptr;
  TSpinEdit* NumPos = nullptr;
  QLabel* Label2 = nullptr;
  TSpinEdit* PosTime = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

  // The name as the library will store it: Name's text cut to whole
  // characters within the library's 24 bytes.
  std::string PhaseName() const;
  // Asked before every close with the result set: false keeps the dialog open.
  bool CloseQuery();
  void done(int R) override;

 protected:
  // Enter and Esc mean nothing to the dialog as a whole.
  void keyPressEvent(QKeyEvent* Event) override;
};

// The most positions a new phase may have: with the trajectory shown, the
// editor draws them all in every frame and must still follow the mouse.
constexpr int32_t MaxNewPhasePositions = 1000;

extern TForm2* Form2;

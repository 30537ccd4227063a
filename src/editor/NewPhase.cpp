/*
 * Builds a small fixed-size form whose every way out passes through one gate. Both buttons call
 * done with their result, and done closes the dialog only if CloseQuery agrees. An accepted form
 * must hold a name not yet in PhaseLib and a position count within range, while a cancelled one
 * closes unchecked.
 */
#include "editor/NewPhase.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/form_font.h"
#include "platform/guard.h"
#include "platform/label.h"
#include "platform/message_box.h"
#include "shared/phases.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral("New phase options"));
  setFixedSize(243, 162);
  move(262, 297);
  setFont(FormFont());

  Label3 = PlaceLabel(new QLabel(QStringLiteral("Phase name"), this), 48, 16);
  Name = new QLineEdit(this);
  Name->setGeometry(112, 12, 121, 21);
  Label1 = PlaceLabel(new QLabel(QStringLiteral("Number of position"), this), 16, 44);
  NumPos = new TSpinEdit(this);
  NumPos->setGeometry(112, 40, 53, 22);
  Label2 = PlaceLabel(new QLabel(QStringLiteral("Time delay (ms)"), this), 32, 72);
  PosTime = new TSpinEdit(this);
  PosTime->setGeometry(112, 68, 53, 22);
  Button1 = new QPushButton(QStringLiteral("Ok"), this);
  Button1->setGeometry(24, 120, 75, 25);
  Button2 = new QPushButton(QStringLiteral("Cancel"), this);
  Button2->setGeometry(112, 120, 75, 25);
  // Push buttons in a QDialog are auto-default, so Enter would press one; with both flags off, a
  // focused button answers to Space or a click.
  for (QPushButton* B : {Button1, Button2}) {
    B->setAutoDefault(false);
    B->setDefault(false);
  }
  connect(Button1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(Button2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

  setTabOrder(NumPos, PosTime);
  setTabOrder(PosTime, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Name);
  // The dialog opens on the first control of that order.
  NumPos->setFocus();
}

// Cuts from the end until the UTF-8 form fits, since the limit counts bytes, not characters: at 24
// bytes, thirteen two-byte letters (26) lose one and twelve remain.
std::string TForm2::PhaseName() const {
  QString Text = Name->text();
  while (Text.toUtf8().size() > MaxPhaseName) {
    // A character beyond the basic plane is a pair of UTF-16 units.
    const bool Pair = Text.size() >= 2 && Text.back().isLowSurrogate() &&
                      Text.at(Text.size() - 2).isHighSurrogate();
    Text.chop(Pair ? 2 : 1);
  }
  return Text.toStdString();
}

bool TForm2::CloseQuery() {
  if (result() != QDialog::Accepted) return true;
  // Compares the name as cut, so two long names that differ only past the limit count as the same.
  if (PhaseLib != nullptr && PhaseLib->Exists(PhaseName())) {
    ShowMessage("There is a phase with the same name. Choose another name.");
    Name->setFocus();
    return false;
  }
  // Showing a phase starts at its position 0: every phase needs one.
  if (NumPos->Value() < 1) {
    ShowMessage("The number of positions must be at least 1.");
    NumPos->setFocus();
    return false;
  }
  // The editor draws every position of the shown phase in each frame.
  if (NumPos->Value() > MaxNewPhasePositions) {
    ShowMessage("The number of positions must be at most " + std::to_string(MaxNewPhasePositions) + ".");
    NumPos->setFocus();
    return false;
  }
  return true;
}

// The result is set first because CloseQuery reads it. An exception there skips the assignment and
// leaves MayClose true.
void TForm2::done(int R) {
  setResult(R);
  bool MayClose = true;
  Guarded([this, &MayClose] { MayClose = CloseQuery(); });
  if (!MayClose) {
    // A refused Ok must not leave Accepted behind as the result of a dialog still open.
    setResult(0);
    return;
  }
  QDialog::done(R);
}

void TForm2::keyPressEvent(QKeyEvent* Event) {
  const int Key = Event->key();
  // Kept from QDialog, which would reject the dialog on Esc.
  if (Key == Qt::Key_Escape || Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Event->ignore();
    return;
  }
  QDialog::keyPressEvent(Event);
}

#pragma once
// The new-phase dialog, and the spin edit it shares with the editor's tool bar.
#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// An edit box with up and down arrows holding a whole number. Typed text is
// taken as it stands until the focus leaves, when a bounded control clamps
// it; the arrows and the up and down keys step by 1 within the bounds.
// MinValue and MaxValue both 0 mean unbounded.
class TSpinEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TSpinEdit(QWidget* Parent);

  int32_t MinValue = 0;
  int32_t MaxValue = 0;
  QLineEdit* Edit = nullptr;
  QToolButton* UpButton = nullptr;
  QToolButton* DownButton = nullptr;

  // The text as a decimal number, or MinValue when it is none.
  int32_t Value() const;
  // Clamped to the bounds; a text that does not change emits nothing.
  void SetValue(int32_t V);
  void StepBy(int32_t Delta);

 signals:
  // Every change of the text, typed or set.
  void Change();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  bool Bounded() const { return MinValue != 0 || MaxValue != 0; }
  int32_t Clamp(int64_t V) const;
};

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

extern TForm2* Form2;

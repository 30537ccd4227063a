#pragma once
// The spin edit, shared by the new-phase dialog and the editor's tool bar.
#include <QWidget>
#include <cstdint>

class QLineEdit;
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

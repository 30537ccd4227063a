/*
 * Keeps the number solely as the line edit's text: Value parses it, SetValue writes it back
 * clamped, and StepBy combines the two. Arrow clicks and the up and down keys all go through
 * StepBy, while typed text is left alone until the focus leaves. Each change of the text, whatever
 * its cause, goes out as Change.
 */
#include "platform/spin_edit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <algorithm>
#include <limits>

#include "platform/guard.h"

namespace {

constexpr int32_t ArrowWidth = 15;

}  // namespace

TSpinEdit::TSpinEdit(QWidget* Parent) : QWidget(Parent) {
  Edit = new QLineEdit(this);
  // Signs and digits only, as they are typed; the value is read from the text.
  Edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+0-9]*")), Edit));
  Edit->installEventFilter(this);
  UpButton = new QToolButton(this);
  UpButton->setArrowType(Qt::UpArrow);
  UpButton->setAutoRepeat(true);
  // An arrow that took the focus would trigger the line edit's FocusOut clamping in the middle of
  // an edit.
  UpButton->setFocusPolicy(Qt::NoFocus);
  DownButton = new QToolButton(this);
  DownButton->setArrowType(Qt::DownArrow);
  DownButton->setAutoRepeat(true);
  DownButton->setFocusPolicy(Qt::NoFocus);
  setFocusProxy(Edit);
  connect(Edit, &QLineEdit::textChanged, this, [this] { emit Change(); });
  connect(UpButton, &QToolButton::clicked, this, [this] { Guarded([this] { StepBy(1); }); });
  connect(DownButton, &QToolButton::clicked, this, [this] { Guarded([this] { StepBy(-1); }); });
  Edit->setText(QStringLiteral("0"));
}

int32_t TSpinEdit::Value() const {
  bool Ok = false;
  const int32_t V = Edit->text().toInt(&Ok, 10);
  // Empty text, a lone sign or a number beyond 32 bits does not parse and reads as MinValue.
  return Ok ? V : MinValue;
}

// Takes 64 bits so that a step past the 32-bit limits saturates instead of overflowing: unbounded,
// 2147483647 + 1 stays 2147483647.
int32_t TSpinEdit::Clamp(int64_t V) const {
  if (Bounded()) V = std::clamp<int64_t>(V, MinValue, MaxValue);
  return static_cast<int32_t>(std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void TSpinEdit::SetValue(int32_t V) { Edit->setText(QString::number(Clamp(V))); }

void TSpinEdit::StepBy(int32_t Delta) { SetValue(Clamp(static_cast<int64_t>(Value()) + Delta)); }

bool TSpinEdit::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Edit) {
    if (Event->type() == QEvent::FocusOut && Bounded()) {
      const int32_t V = Value();
      // With bounds 1 to 10, a typed 50 becomes 10; a number already within them keeps the text as
      // typed, so 007 stays 007 and no Change is emitted.
      if (Clamp(V) != V) SetValue(V);
    } else if (Event->type() == QEvent::KeyPress) {
      const int Key = static_cast<QKeyEvent*>(Event)->key();
      if (Key == Qt::Key_Up || Key == Qt::Key_Down) {
        Guarded([this, Key] { StepBy(Key == Qt::Key_Up ? 1 : -1); });
        // Consumed, so the line edit does not handle the same key press as well.
        return true;
      }
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

void TSpinEdit::resizeEvent(QResizeEvent*) {
  const int W = width();
  const int H = height();
  Edit->setGeometry(0, 0, std::max(0, W - ArrowWidth), H);
  UpButton->setGeometry(W - ArrowWidth, 0, ArrowWidth, H / 2);
  // The lower arrow takes the odd pixel: a height of 21 splits into 10 and 11.
  DownButton->setGeometry(W - ArrowWidth, H / 2, ArrowWidth, H - H / 2);
}

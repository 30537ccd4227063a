#pragma once
// The radio group: a captioned box of radio buttons, one of them chosen.
#include <QGroupBox>
#include <QStringList>
#include <cstdint>
#include <functional>

class QButtonGroup;
class QRadioButton;

// A group of radio buttons with one item index: -1 when none is checked.
class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent);

  int32_t ItemIndex() const;
  // Below 0 checks no item, beyond the last item checks the last.
  void SetItemIndex(int32_t I);
  QRadioButton* Button(int32_t I) const;

  // The user chose an item.
  std::function<void()> OnClick;

 private:
  QButtonGroup* FGroup = nullptr;
};

/*
 * Stacks radio buttons whose group ids are their positions in Items, so the checked id serves
 * directly as the item index.
 */
#include "platform/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/guard.h"

TRadioGroup::TRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent)
    : QGroupBox(Caption, Parent), FGroup(new QButtonGroup(this)) {
  QVBoxLayout* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(8, 2, 8, 2);
  Layout->setSpacing(0);
  for (int32_t I = 0; I < Items.size(); ++I) {
    QRadioButton* B = new QRadioButton(Items[I], this);
    FGroup->addButton(B, I);
    Layout->addWidget(B);
  }
  // idClicked reports clicks, not setChecked, so SetItemIndex does not run OnClick.
  connect(FGroup, &QButtonGroup::idClicked, this, [this](int) {
    if (OnClick) Guarded([this] { OnClick(); });
  });
}

int32_t TRadioGroup::ItemIndex() const { return FGroup->checkedId(); }

void TRadioGroup::SetItemIndex(int32_t I) {
  const int32_t Count = static_cast<int32_t>(FGroup->buttons().size());
  // With three items, 7 becomes 2; with no items this gives -1, which the next branch takes as
  // nothing checked.
  if (I >= Count) I = Count - 1;
  if (I < 0) {
    // An exclusive group never lets its last checked button go.
    FGroup->setExclusive(false);
    for (QAbstractButton* B : FGroup->buttons()) B->setChecked(false);
    FGroup->setExclusive(true);
    return;
  }
  FGroup->button(I)->setChecked(true);
}

// Null when no button has this index.
QRadioButton* TRadioGroup::Button(int32_t I) const {
  return static_cast<QRadioButton*>(FGroup->button(I));
}

/*
 * Presents a table whose header acts as row 0 of the grid, shifting rows by one wherever grid and
 * table coordinates meet. A move of the current cell goes through TGridSelection, which asks
 * MayMoveTo, and through it OnSelectCell, before the base model acts. Key presses and
 * double-clicks reach the owner through guarded callbacks; those on the header arrive by an event
 * filter, because the header is a widget of its own.
 */
#include "platform/string_grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/guard.h"
#include "platform/keymap.h"

namespace {

constexpr int32_t RowHeight = 16;

}  // namespace

// The grid's selection model: every move of the current cell asks the grid
// first, and only the current cell is ever selected, so a refused move
// neither moves nor highlights anything.
class TGridSelection : public QItemSelectionModel {
 public:
  TGridSelection(QAbstractItemModel* Model, TStringGrid* Grid)
      : QItemSelectionModel(Model, Grid), FGrid(Grid) {}

  void setCurrentIndex(const QModelIndex& Index, QItemSelectionModel::SelectionFlags Command) override {
    // An invalid index, which clears the current cell, passes without a question.
    if (Index.isValid() && !FGrid->MayMoveTo(Index)) return;
    QItemSelectionModel::setCurrentIndex(Index, Command);
  }

  using QItemSelectionModel::select;
  void select(const QItemSelection& Selection, QItemSelectionModel::SelectionFlags Command) override {
    for (const QModelIndex& I : Selection.indexes()) {
      // After a refused move the view may still ask to select the cell it aimed at; that cell is
      // not the current one, so the request is dropped. An empty selection has no indexes to fail
      // the test and passes, which keeps clearing possible.
      if (I != currentIndex()) return;
    }
    QItemSelectionModel::select(Selection, Command);
  }

 private:
  TStringGrid* FGrid;
};

// ARowCount includes the header, so 10 grid rows make a table of 9.
TStringGrid::TStringGrid(int32_t AColCount, int32_t ARowCount, QWidget* Parent)
    : QTableWidget(ARowCount - 1, AColCount, Parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

  verticalHeader()->hide();
  // The style's default minimum could be larger than RowHeight and would then override it.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(RowHeight);

  QHeaderView* Header = horizontalHeader();
  Header->setSectionsClickable(false);
  Header->setHighlightSections(false);
  Header->setSectionsMovable(false);
  Header->setMinimumSectionSize(1);
  Header->setSectionResizeMode(QHeaderView::Fixed);
  Header->setStretchLastSection(false);
  Header->setFixedHeight(RowHeight + 1);
  Header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Mouse events go to the header's viewport rather than to the header itself, so the filter has
  // to sit there.
  Header->viewport()->installEventFilter(this);

  for (int32_t C = 0; C < AColCount; ++C) {
    setHorizontalHeaderItem(C, new QTableWidgetItem(QString()));
    for (int32_t R = 0; R < ARowCount - 1; ++R) {
      QTableWidgetItem* Item = new QTableWidgetItem(QString());
      // Every cell gets an item here, because SetCells only changes existing items and does not
      // create them.
      Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      setItem(R, C, Item);
    }
  }

  // setSelectionModel does not delete the model it replaces, so the old one is kept at hand and
  // deleted once the view has switched to the new one.
  QItemSelectionModel* Old = selectionModel();
  setSelectionModel(new TGridSelection(model(), this));
  delete Old;

  // Like any grid with a fixed header row, it starts on the first cell below
  // the header, without asking anyone.
  FQuiet = true;
  setCurrentCell(0, 0);
  FQuiet = false;
}

std::string TStringGrid::Cells(int32_t ACol, int32_t ARow) const {
  // Grid row 3 is table row 2. A position outside the grid has no item and reads as an empty
  // string.
  const QTableWidgetItem* Item = ARow == 0 ? horizontalHeaderItem(ACol) : item(ARow - 1, ACol);
  return Item != nullptr ? Item->text().toStdString() : std::string();
}

void TStringGrid::SetCells(int32_t ACol, int32_t ARow, const std::string& S) {
  QTableWidgetItem* Item = ARow == 0 ? horizontalHeaderItem(ACol) : item(ARow - 1, ACol);
  if (Item != nullptr) Item->setText(QString::fromStdString(S));
}

int32_t TStringGrid::Col() const { return currentColumn(); }

// Without a current cell the table reports row -1, which comes out as 0, the header's row.
int32_t TStringGrid::Row() const { return currentRow() + 1; }

QRect TStringGrid::CellRect(int32_t ACol, int32_t ARow) const {
  if (ARow == 0) {
    const QHeaderView* Header = horizontalHeader();
    return QRect(Header->sectionViewportPosition(ACol), 0, Header->sectionSize(ACol),
                 Header->height());
  }
  return visualRect(model()->index(ARow - 1, ACol));
}

bool TStringGrid::MayMoveTo(const QModelIndex& Index) {
  // FQuiet lets the constructor place the first cell unasked; with no handler set, every move is
  // allowed.
  if (FQuiet || !OnSelectCell) return true;
  bool CanSelect = true;
  Guarded([&] { OnSelectCell(Index.column(), Index.row() + 1, CanSelect); });
  return CanSelect;
}

void TStringGrid::keyPressEvent(QKeyEvent* Event) {
  // No key message carries code 0, so a key without a code binds nothing.
  const uint16_t Key = VirtualKeyCode(Event);
  // Called before the table acts on the key, so during an arrow key's callback Col and Row still
  // name the cell being left.
  if (Key != 0 && OnKeyDown) Guarded([&] { OnKeyDown(Key); });
  QTableWidget::keyPressEvent(Event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* Event) {
  QTableWidget::mouseDoubleClickEvent(Event);
  if (OnDblClick) Guarded([&] { OnDblClick(); });
}

bool TStringGrid::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == horizontalHeader()->viewport() && Event->type() == QEvent::MouseButtonDblClick &&
      OnDblClick) {
    Guarded([&] { OnDblClick(); });
    // Stops the event here, so the header does not process the double-click too.
    return true;
  }
  return QTableWidget::eventFilter(Watched, Event);
}

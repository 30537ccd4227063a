#pragma once
// The string grid: text cells under a fixed header row, whose current cell
// moves only when its owner allows it.
#include <QTableWidget>
#include <cstdint>
#include <functional>
#include <string>

// A grid of text cells whose row 0 is the fixed header. The cell (ACol, ARow)
// counts the header as row 0, so row r of the grid is row r - 1 of the table.
class TStringGrid : public QTableWidget {
  Q_OBJECT
 public:
  TStringGrid(int32_t AColCount, int32_t ARowCount, QWidget* Parent);

  std::string Cells(int32_t ACol, int32_t ARow) const;
  void SetCells(int32_t ACol, int32_t ARow, const std::string& S);
  // The current cell, in grid coordinates.
  int32_t Col() const;
  int32_t Row() const;
  // The screen rectangle of a cell in the viewport's coordinates (the header
  // row in the header's).
  QRect CellRect(int32_t ACol, int32_t ARow) const;

  // Asked before the current cell moves, by mouse or keyboard; clearing
  // CanSelect keeps the cell where it is.
  std::function<void(int32_t ACol, int32_t ARow, bool& CanSelect)> OnSelectCell;
  // A double-click anywhere on the grid, the header included.
  std::function<void()> OnDblClick;
  // Every key that goes down while the grid has the focus, before the grid
  // handles it itself.
  std::function<void(uint16_t Key)> OnKeyDown;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // A grid of key cells has no type-ahead search: a letter is a key to bind,
  // never a jump to the row whose text starts with it.
  void keyboardSearch(const QString&) override {}

 private:
  friend class TGridSelection;
  bool MayMoveTo(const QModelIndex& Index);

  bool FQuiet = false;  // while the grid sets its first current cell itself
};

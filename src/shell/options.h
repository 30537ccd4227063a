#pragma once
// The options dialog: each player's keys, colour, type and skill, kept in "options.dat".
#include <QDialog>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/track_bar.h"
#include "platform/types.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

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

// The colour swatch: a rectangle in its brush colour.
class TShape : public QWidget {
  Q_OBJECT
 public:
  explicit TShape(QWidget* Parent = nullptr);
  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor C);

  // Any mouse button pressed on the swatch.
  std::function<void()> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

 private:
  TColor FBrushColor = 0xFFFFFF;
};

// The colour chooser shared by both swatches. It opens on the colour last
// confirmed in it, black at first, never on the swatch's own colour.
class TColorDialog {
 public:
  TColor Color = clBlack;
  // Runs the chooser modally on C; true with C changed when the user
  // confirms. Tests replace it; by default it is the desktop's colour dialog.
  std::function<bool(TColor& C, QWidget* Parent)> Chooser;

  bool Execute(QWidget* Parent);
};

class TForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* Parent = nullptr);  // Create: builds the controls, then FormCreate

  QTabWidget* PageControl1 = nullptr;
  QWidget* SetKeys = nullptr;    // "Player 1"
  QWidget* TabSheet1 = nullptr;  // "Player 2"
  TStringGrid* KeyList1 = nullptr;
  TStringGrid* KeyList2 = nullptr;
  TRadioGroup* Player1_type = nullptr;
  TRadioGroup* Player2_type = nullptr;
  QLabel* Label2 = nullptr;  // "Player color", player 1
  QLabel* Label1 = nullptr;  // "Player color", player 2
  TShape* p1_color = nullptr;
  TShape* p2_color = nullptr;
  QGroupBox* SkillBox1 = nullptr;
  QGroupBox* SkillBox2 = nullptr;
  TTrackBar* SkillBar1 = nullptr;
  TTrackBar* SkillBar2 = nullptr;
  QLabel* Label3 = nullptr;  // "MAX", player 1
  QLabel* Label4 = nullptr;  // "MIN", player 1
  QLabel* Label5 = nullptr;  // "Skill level", player 1
  QLabel* Label6 = nullptr;  // "Skill level", player 2
  QLabel* Label7 = nullptr;  // "MAX", player 2
  QLabel* Label8 = nullptr;  // "MIN", player 2
  QPushButton* Button1 = nullptr;  // "Apply"
  QPushButton* Button2 = nullptr;  // "Cancel"
  TColorDialog ColorDialog1;

  // The cell last accepted by either grid; every grid handler works on its
  // own grid's cell at this one pair.
  int32_t SelCol = 0;
  int32_t SelRow = 0;

  void FormCreate();
  void KeyList1SelectCell(int32_t ACol, int32_t ARow, bool& CanSelect);
  void KeyList2SelectCell(int32_t ACol, int32_t ARow, bool& CanSelect);
  void KeyList1DblClick();
  void KeyList2DblClick();
  void KeyList1KeyDown(uint16_t Key);
  void KeyList2KeyDown(uint16_t Key);
  void Player1_typeClick();
  void Player2_typeClick();
  void p1_colorMouseDown();
  void p2_colorMouseDown();
  void Button1Click();
  void Button2Click();
  void RemoveDuplicateKey(int32_t Player, int32_t Row, uint16_t Key);

  void LoadOptions();
  void SaveOptions();
  void SetDefaults();

 protected:
  // Neither button is the cancel button: Esc is a key for the grids and
  // never closes the dialog. The close box still does.
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void BuildPage(QWidget* Page, TStringGrid*& Grid, TRadioGroup*& Type, QLabel*& ColorLabel,
                 TShape*& Swatch, QGroupBox*& Box, TTrackBar*& Bar, QLabel*& MaxLabel,
                 QLabel*& MinLabel, QLabel*& SkillLabel);
  void SelectCell(TStringGrid* Grid, int32_t ACol, int32_t ARow, bool& CanSelect);
  void StartCapture(TStringGrid* Grid);
  void GridKeyDown(TStringGrid* Grid, int32_t Player, uint16_t Key);
  void PickColor(TShape* Swatch);
};

// Virtual-key codes of grid rows 1 to 19: the nine actions, then ten zeros.
constexpr int32_t OptionsKeyRows = 19;
extern const uint16_t Player1DefaultKeys[OptionsKeyRows];
extern const uint16_t Player2DefaultKeys[OptionsKeyRows];

// "options.dat" is exactly this long.
constexpr int32_t OptionsFileSize = 100;
extern const char* const OptionsFileName;

extern TForm3* Form3;

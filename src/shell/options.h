#pragma once
// The options dialog: each player's keys, colour, type and skill, kept in "options.dat".
#include <QDialog>
#include <cstdint>

#include "platform/color_dialog.h"
#include "platform/radio_group.h"
#include "platform/shape.h"
#include "platform/string_grid.h"
#include "platform/track_bar.h"

class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;

class TForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* Parent = nullptr);  // builds the controls, then FormCreate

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

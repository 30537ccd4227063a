/*
 * Runs the options dialog and carries the settings between its controls, the options file and the
 * live state, which is the two players' key tables and the fighters. Editing a cell, a colour, a
 * type or a skill changes the controls alone. Apply writes the controls to the file and reads the
 * file back into the live state; Cancel just rereads the file, which drops the edits. The
 * constructor already ends in such a load, so both fighters must exist before the dialog is made.
 * A key cell waiting for its key is marked by its text, with no separate flag.
 */
#include "shell/options.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <sys/stat.h>

#include "fighter/fighter.h"
#include "platform/form_font.h"
#include "platform/guard.h"
#include "platform/label.h"
#include "platform/whole_file.h"
#include "shared/common.h"

TForm3* Form3 = nullptr;

// The name is relative, so QFile looks for it in the working directory of the moment.
const char* const OptionsFileName = "options.dat";

const uint16_t Player1DefaultKeys[OptionsKeyRows] = {
    0x25, 0x27, 0x28, 0x26, 0x41, 0x53, 0x20, 0x44, 0x46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const uint16_t Player2DefaultKeys[OptionsKeyRows] = {
    0x4F, 0x50, 0xDB, 0xDD, 0x4B, 0x4C, 0x4D, 0xBA, 0xDE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

// A key cell reading exactly this waits for a key; nothing else marks it.
const std::string WaitingText = "Press a key";

constexpr int32_t GridCols = 2;
// The heading row plus the OptionsKeyRows key rows: 1 + 19.
constexpr int32_t GridRows = 20;

// Red is the low byte and blue the third, so 0xFF0000 is blue, not red.
constexpr TColor Player1DefaultColor = 0x008000;  // green
constexpr TColor Player2DefaultColor = 0xFF0000;  // blue
// These are the radio button positions in the order BuildPage lists them, and also the values kept
// in the file; reordering the buttons would change what existing files mean.
constexpr int32_t TypeHuman = 0;
constexpr int32_t TypeComputer = 1;
constexpr int32_t DefaultFighterSkill = 3;
constexpr int32_t DefaultSkillBarPosition = 0;
constexpr int32_t MaxSkill = 3;
constexpr int SkillThumbLength = 20;

// Field offsets in "options.dat".
constexpr int32_t OffKeys1 = 0;
// 19 keys of 2 bytes come first, so player 2's start at 38 and the colours at 76. SaveOptions
// appends its fields without these offsets, so its order and this list must change together.
constexpr int32_t OffKeys2 = 38;
constexpr int32_t OffColor1 = 76;
constexpr int32_t OffColor2 = 80;
constexpr int32_t OffType1 = 84;
constexpr int32_t OffType2 = 88;
constexpr int32_t OffSkill1 = 92;
constexpr int32_t OffSkill2 = 96;

// The bound keeps KeyNames from being read past its end: a code from the file may be anything up
// to 65535.
std::string NameOfKey(uint32_t Code) { return Code < 256 ? KeyNames[Code] : std::string(); }

// Low byte first whatever the machine's own byte order: 0x25 is written as 25 00.
void PutWord(QByteArray& Data, uint16_t W) {
  Data.append(static_cast<char>(W & 0xFF));
  Data.append(static_cast<char>(W >> 8));
}

// The shifts work on an unsigned copy, so a negative value is split into its bytes like any other.
// 0xFF0000 is written as 00 00 FF 00.
void PutLong(QByteArray& Data, int32_t L) {
  const uint32_t U = static_cast<uint32_t>(L);
  for (int Shift = 0; Shift < 32; Shift += 8) Data.append(static_cast<char>((U >> Shift) & 0xFF));
}

// A field lies in the file only when all its bytes do.
bool GetWord(const QByteArray& Data, int32_t Off, uint16_t& W) {
  if (Off + 2 > Data.size()) return false;
  W = static_cast<uint16_t>(static_cast<uint8_t>(Data[Off]) |
                            static_cast<uint8_t>(Data[Off + 1]) << 8);
  return true;
}

// Builds the value from the highest byte down: 00 80 00 00 gives 0, 0, 0x80 and then 0x8000. L is
// left untouched when the field is incomplete.
bool GetLong(const QByteArray& Data, int32_t Off, int32_t& L) {
  if (Off + 4 > Data.size()) return false;
  uint32_t U = 0;
  for (int I = 3; I >= 0; --I) U = U << 8 | static_cast<uint8_t>(Data[Off + I]);
  L = static_cast<int32_t>(U);
  return true;
}

// Only a regular file holds settings: a FIFO, a device or a socket of that
// name could block the program or is not ours to change.
// (Qt counts a device as a file, so the system is asked.)
bool IsSpecialFile(const QFileInfo& Info) {
  // stat follows symbolic links, so a link to a regular file passes. A directory counts as
  // special. A missing file makes stat fail and gives false, leaving it to the caller's open to
  // fail.
  struct stat St {};
  return stat(QFile::encodeName(Info.filePath()).constData(), &St) == 0 && !S_ISREG(St.st_mode);
}

}  // namespace

TForm3::TForm3(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral("Options"));
  setFixedSize(415, 281);
  move(294, 118);
  setFont(FormFont());

  PageControl1 = new QTabWidget(this);
  PageControl1->setGeometry(8, 4, 401, 241);
  SetKeys = new QWidget;
  TabSheet1 = new QWidget;
  PageControl1->addTab(SetKeys, QStringLiteral("Player 1"));
  PageControl1->addTab(TabSheet1, QStringLiteral("Player 2"));
  PageControl1->setCurrentWidget(SetKeys);

  BuildPage(SetKeys, KeyList1, Player1_type, Label2, p1_color, SkillBox1, SkillBar1, Label3,
            Label4, Label5);
  BuildPage(TabSheet1, KeyList2, Player2_type, Label1, p2_color, SkillBox2, SkillBar2, Label7,
            Label8, Label6);

  KeyList1->OnSelectCell = [this](int32_t C, int32_t R, bool& Can) { KeyList1SelectCell(C, R, Can); };
  KeyList2->OnSelectCell = [this](int32_t C, int32_t R, bool& Can) { KeyList2SelectCell(C, R, Can); };
  KeyList1->OnDblClick = [this] { KeyList1DblClick(); };
  KeyList2->OnDblClick = [this] { KeyList2DblClick(); };
  KeyList1->OnKeyDown = [this](uint16_t Key) { KeyList1KeyDown(Key); };
  KeyList2->OnKeyDown = [this](uint16_t Key) { KeyList2KeyDown(Key); };
  Player1_type->OnClick = [this] { Player1_typeClick(); };
  Player2_type->OnClick = [this] { Player2_typeClick(); };
  p1_color->OnMouseDown = [this] { p1_colorMouseDown(); };
  p2_color->OnMouseDown = [this] { p2_colorMouseDown(); };

  Button1 = new QPushButton(QStringLiteral("Apply"), this);
  Button1->setGeometry(8, 252, 75, 25);
  Button2 = new QPushButton(QStringLiteral("Cancel"), this);
  Button2->setGeometry(88, 252, 75, 25);
  // In a dialog Qt makes a focused button the default one; these never are,
  // so Enter reaches the grids.
  for (QPushButton* B : {Button1, Button2}) {
    B->setAutoDefault(false);
    B->setDefault(false);
  }
  // Apply also closes the dialog, once the settings are saved and reread.
  connect(Button1, &QPushButton::clicked, this, [this] {
    Guarded([this] { Button1Click(); });
    accept();
  });
  connect(Button2, &QPushButton::clicked, this, [this] {
    Guarded([this] { Button2Click(); });
    reject();
  });

  // Must come last: it fills the controls made above and, through LoadOptions, writes to both
  // fighters.
  FormCreate();
}

// The pointers come by reference so that one routine can fill either player's members. The widgets
// get the page or the skill box as parent, which owns and deletes them.
void TForm3::BuildPage(QWidget* Page, TStringGrid*& Grid, TRadioGroup*& Type, QLabel*& ColorLabel,
                       TShape*& Swatch, QGroupBox*& Box, TTrackBar*& Bar, QLabel*& MaxLabel,
                       QLabel*& MinLabel, QLabel*& SkillLabel) {
  Grid = new TStringGrid(GridCols, GridRows, Page);
  Grid->setGeometry(4, 4, 237, 205);
  Grid->horizontalHeader()->resizeSection(0, 148);
  Grid->horizontalHeader()->resizeSection(1, 67);

  Type = new TRadioGroup(QStringLiteral("Player type"),
                         {QStringLiteral("Human"), QStringLiteral("Computer")}, Page);
  Type->setGeometry(248, 4, 137, 57);

  ColorLabel = PlaceLabel(new QLabel(QStringLiteral("Player color"), Page), 268, 76);
  Swatch = new TShape(Page);
  Swatch->setGeometry(328, 68, 57, 29);

  // The skill controls are children of this box, so hiding it for a human player hides them all.
  Box = new QGroupBox(Page);
  Box->setGeometry(252, 100, 133, 109);
  Bar = new TTrackBar(Qt::Vertical, Box);
  Bar->setGeometry(8, 20, 29, 81);
  Bar->SetThumbLength(SkillThumbLength);
  Bar->setRange(0, MaxSkill);
  Bar->setSingleStep(1);
  Bar->setPageStep(1);
  Bar->setTickPosition(QSlider::TicksRight);
  Bar->setTickInterval(1);
  // Position 0 is the top end, and Up moves the thumb up.
  Bar->setInvertedAppearance(true);
  Bar->setInvertedControls(true);
  // MAX stands by the top end, position 0, and MIN by position 3, so the smallest value is the one
  // labelled highest.
  MaxLabel = PlaceLabel(new QLabel(QStringLiteral("MAX"), Box), 38, 24);
  MinLabel = PlaceLabel(new QLabel(QStringLiteral("MIN"), Box), 41, 80);
  SkillLabel = new QLabel(QStringLiteral("Skill level"), Box);
  QFont SkillFont = font();
  SkillFont.setPixelSize(16);
  SkillFont.setBold(true);
  SkillLabel->setFont(SkillFont);
  QPalette P = SkillLabel->palette();
  P.setColor(QPalette::WindowText, Qt::red);
  SkillLabel->setPalette(P);
  PlaceLabel(SkillLabel, 50, 49);
}

void TForm3::FormCreate() {
  KeyList1->SetCells(0, 0, "Action");
  KeyList1->SetCells(1, 0, "Key");
  for (int32_t I = 0; I < ActionCount; ++I) KeyList1->SetCells(0, I + 1, ActionNames[I]);
  // Copies the captions, so the first grid must be filled by now. Rows past the last action stay
  // without a caption, which is how the capture code knows to refuse them.
  for (int32_t R = 0; R < GridRows; ++R) KeyList2->SetCells(0, R, KeyList1->Cells(0, R));
  KeyList2->SetCells(1, 0, "Key");
  // The heading corner, which never takes a key, so nothing can be captured before a cell is
  // selected.
  SelCol = 0;
  SelRow = 0;
  LoadOptions();
}

void TForm3::keyPressEvent(QKeyEvent* Event) {
  // QDialog would answer this key sequence with reject(). Matching the sequence rather than the
  // Esc key also covers a platform's other cancel keys, such as Cmd+. on macOS.
  if (Event->matches(QKeySequence::Cancel)) {
    Event->accept();
    return;
  }
  QDialog::keyPressEvent(Event);
}

void TForm3::SelectCell(TStringGrid* Grid, int32_t ACol, int32_t ARow, bool& CanSelect) {
  // A waiting cell holds the selection until it has its key.
  if (Grid->Cells(SelCol, SelRow) == WaitingText) {
    CanSelect = false;
    return;
  }
  // Double clicks and key presses arrive without a cell, so StartCapture and GridKeyDown rely on
  // the pair stored here.
  SelCol = ACol;
  SelRow = ARow;
  CanSelect = true;
}

void TForm3::KeyList1SelectCell(int32_t ACol, int32_t ARow, bool& CanSelect) {
  SelectCell(KeyList1, ACol, ARow, CanSelect);
}

void TForm3::KeyList2SelectCell(int32_t ACol, int32_t ARow, bool& CanSelect) {
  SelectCell(KeyList2, ACol, ARow, CanSelect);
}

// Column 0 holds captions and row 0 headings, and a row without a caption has no action to bind.
void TForm3::StartCapture(TStringGrid* Grid) {
  if (SelCol > 0 && SelRow > 0 && !Grid->Cells(0, SelRow).empty()) {
    Grid->SetCells(SelCol, SelRow, WaitingText);
  }
}

void TForm3::KeyList1DblClick() { StartCapture(KeyList1); }

void TForm3::KeyList2DblClick() { StartCapture(KeyList2); }

// Enter on an idle key cell only starts the wait, and the return keeps that same press from being
// stored. Enter on a waiting cell falls through to the second test and is stored like any key, so
// pressing it twice binds Enter itself.
void TForm3::GridKeyDown(TStringGrid* Grid, int32_t Player, uint16_t Key) {
  constexpr uint16_t VK_RETURN = 13;
  if (Key == VK_RETURN && SelCol > 0 && SelRow > 0 && !Grid->Cells(0, SelRow).empty() &&
      Grid->Cells(1, SelRow) != WaitingText) {
    Grid->SetCells(SelCol, SelRow, WaitingText);
    return;
  }
  if (Grid->Cells(SelCol, SelRow) == WaitingText) {
    // A code above 255 has no name and leaves the cell empty.
    Grid->SetCells(SelCol, SelRow, NameOfKey(Key));
    RemoveDuplicateKey(Player, SelRow, Key);
  }
}

void TForm3::KeyList1KeyDown(uint16_t Key) { GridKeyDown(KeyList1, 1, Key); }

void TForm3::KeyList2KeyDown(uint16_t Key) { GridKeyDown(KeyList2, 2, Key); }

// Keeps a key bound to one action across both players. The grids hold only names, so each is
// turned back into a code to compare. Only the cell just set is spared: if player 2's row 3 takes
// the key of player 1's row 3, the latter is cleared. The key tables follow on Apply.
void TForm3::RemoveDuplicateKey(int32_t Player, int32_t Row, uint16_t Key) {
  const struct {
    TStringGrid* Grid;
    int32_t Player;
  } Grids[] = {{KeyList1, 1}, {KeyList2, 2}};
  for (const auto& G : Grids) {
    for (int32_t R = 1; R <= OptionsKeyRows; ++R) {
      if (static_cast<uint16_t>(KeyCodeOfName(G.Grid->Cells(1, R))) == Key &&
          !(Player == G.Player && R == Row)) {
        G.Grid->SetCells(1, R, std::string());
      }
    }
  }
}

// Changes only what is shown; the fighter's Computer flag waits for Apply.
void TForm3::Player1_typeClick() { SkillBox1->setVisible(Player1_type->ItemIndex() != TypeHuman); }

void TForm3::Player2_typeClick() { SkillBox2->setVisible(Player2_type->ItemIndex() != TypeHuman); }

// Recolours the swatch alone; the fighter takes the colour in Button1Click.
void TForm3::PickColor(TShape* Swatch) {
  if (ColorDialog1.Execute(this)) Swatch->SetBrushColor(ColorDialog1.Color);
}

void TForm3::p1_colorMouseDown() { PickColor(p1_color); }

void TForm3::p2_colorMouseDown() { PickColor(p2_color); }

// The controls reach the key tables and fighters by way of the file, so saving must come before
// loading. If the save fails, the load brings back the old settings.
void TForm3::Button1Click() {
  SaveOptions();
  LoadOptions();
  // LoadOptions sets only the swatches, so the fighters' colours are copied here, after it.
  Fighter1->Color = p1_color->BrushColor();
  Fighter2->Color = p2_color->BrushColor();
}

void TForm3::Button2Click() { LoadOptions(); }

// Sets controls, key tables and fighters together, since LoadOptions returns right after it when
// there is no file, and lays the stored fields over it when the file is short.
void TForm3::SetDefaults() {
  for (int32_t R = 1; R <= OptionsKeyRows; ++R) {
    KeyList1->SetCells(1, R, NameOfKey(Player1DefaultKeys[R - 1]));
    Player1Keys[R - 1].Key = Player1DefaultKeys[R - 1];
  }
  for (int32_t R = 1; R <= OptionsKeyRows; ++R) {
    KeyList2->SetCells(1, R, NameOfKey(Player2DefaultKeys[R - 1]));
    Player2Keys[R - 1].Key = Player2DefaultKeys[R - 1];
  }
  p1_color->SetBrushColor(Player1DefaultColor);
  p2_color->SetBrushColor(Player2DefaultColor);

  Player1_type->SetItemIndex(TypeComputer);
  Fighter1->Computer = true;
  Fighter1->Skill = DefaultFighterSkill;
  SkillBox1->setVisible(true);
  SkillBar1->setValue(DefaultSkillBarPosition);

  Player2_type->SetItemIndex(TypeComputer);
  Fighter2->Computer = true;
  Fighter2->Skill = DefaultFighterSkill;
  SkillBox2->setVisible(true);
  SkillBar2->setValue(DefaultSkillBarPosition);
}

// Reads the controls, not the live state. 2 x 19 keys of 2 bytes and 6 fields of 4 make 76 + 24 =
// 100 bytes, the length LoadOptions expects.
void TForm3::SaveOptions() {
  QByteArray Data;
  Data.reserve(OptionsFileSize);
  for (TStringGrid* Grid : {KeyList1, KeyList2}) {
    // An empty cell is stored as 1 and a waiting one as 0: neither is a key.
    for (int32_t R = 1; R <= OptionsKeyRows; ++R) {
      PutWord(Data, static_cast<uint16_t>(KeyCodeOfName(Grid->Cells(1, R))));
    }
  }
  PutLong(Data, static_cast<int32_t>(p1_color->BrushColor()));
  PutLong(Data, static_cast<int32_t>(p2_color->BrushColor()));
  PutLong(Data, Player1_type->ItemIndex());
  PutLong(Data, Player2_type->ItemIndex());
  PutLong(Data, SkillBar1->value());
  PutLong(Data, SkillBar2->value());

  // A save that fails leaves the old file as it was.
  WriteWholeFile(OptionsFileName, Data.toStdString());
}

void TForm3::LoadOptions() {
  // Opened for reading only: a file that can be read but not written still
  // holds the user's settings.
  QFile File(QString::fromLatin1(OptionsFileName));
  // Opening a FIFO would wait for a writer for ever.
  if (IsSpecialFile(QFileInfo(File)) || !File.open(QIODevice::ReadOnly)) {
    // The defaults must be in the controls first, because SaveOptions writes what they show.
    SetDefaults();
    SaveOptions();
    return;
  }
  // Bytes after the first 100 are ignored.
  const QByteArray Data = File.read(OptionsFileSize);
  File.close();
  // A file cut short gives the fields it lacks the defaults, as a missing
  // file would; a field counts only with all its bytes. The file itself is
  // not rewritten.
  if (Data.size() < OptionsFileSize) SetDefaults();

  // Keys is a reference, so the loop writes to the live key tables themselves.
  const struct {
    TStringGrid* Grid;
    TKeyTable& Keys;
    int32_t Off;
  } Players[] = {{KeyList1, Player1Keys, OffKeys1}, {KeyList2, Player2Keys, OffKeys2}};
  for (const auto& P : Players) {
    for (int32_t R = 1; R <= OptionsKeyRows; ++R) {
      uint16_t Code = 0;
      // In a file of 50 bytes player 2's row 6 ends at byte 50 and row 7 would need 52, so rows 7
      // to 19 keep their defaults.
      if (!GetWord(Data, P.Off + 2 * (R - 1), Code)) break;
      // A code above 255 has no name; the key table still gets it as stored.
      P.Grid->SetCells(1, R, NameOfKey(Code));
      P.Keys[R - 1].Key = Code;
    }
  }

  int32_t V = 0;
  if (GetLong(Data, OffColor1, V)) p1_color->SetBrushColor(static_cast<TColor>(V));
  if (GetLong(Data, OffColor2, V)) p2_color->SetBrushColor(static_cast<TColor>(V));
  // The figures take the stored values as they are; the controls show the
  // nearest value they have.
  if (GetLong(Data, OffType1, V)) {
    Player1_type->SetItemIndex(V);
    // Anything above 0 plays as the computer; 0 and negative values are human.
    Fighter1->Computer = V > TypeHuman;
    SkillBox1->setVisible(Fighter1->Computer);
  }
  if (GetLong(Data, OffType2, V)) {
    Player2_type->SetItemIndex(V);
    Fighter2->Computer = V > TypeHuman;
    SkillBox2->setVisible(Fighter2->Computer);
  }
  if (GetLong(Data, OffSkill1, V)) {
    // A stored 7 shows as 3 on the bar while the fighter gets 7; the next Apply saves the bar's 3.
    SkillBar1->setValue(V);
    Fighter1->Skill = V;
  }
  if (GetLong(Data, OffSkill2, V)) {
    SkillBar2->setValue(V);
    Fighter2->Skill = V;
  }
}

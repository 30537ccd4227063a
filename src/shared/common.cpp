/*
 * Holds the state the game's units share and small helpers for text, key names and rectangles. The
 * canvas, widget and scroll bar pointers start null, so they must be assigned before they are
 * used. GetToken consumes its input, so repeated calls walk along a line, while RestoreRect works
 * on the shared canvases.
 */
#include "shared/common.h"

// Indexed by the ki constants, so the order here must follow theirs.
const char* const ActionNames[ActionCount] = {
    "Move left", "Move right", "Crouch", "Jump", "Punch left", "Punch left up", "Block", "Cick left",
    "Cick left up"};

TCanvas* FrontCanvas = nullptr;
TCanvas* BackCanvas = nullptr;
TCanvas* BackgroundCanvas = nullptr;
uint32_t CurrentTick = 0;
uint8_t EditMode = 0;
uint8_t GameState = gsNoFight;
QWidget* ArenaBox = nullptr;
bool Paused = false;
// Value-initialised: each entry starts with key code 0 and not pressed.
TKeyTable Player1Keys{};
TKeyTable Player2Keys{};
TScrollBar* HorzBar = nullptr;
TScrollBar* VertBar = nullptr;

// Eight codes a row; the comment gives the first code of the row.
const std::string KeyNames[256] = {
    "", "", "", "", "", "", "", "",  // 0
    "BackSpace", "TAB", "", "", "CLEAR", "ENTER", "", "",  // 8
    "SHIFT", "Ctrl", "Alt", "Pause", "Caps lock", "", "", "",  // 16
    "", "", "", "Esc", "", "", "", "",  // 24
    "Space", "Page up", "Page down", "End", "Home", "Left arrow", "Up arrow", "Right arrow",  // 32
    "Down arrow", "Select", "", "Execute", "Print Screen", "Ins", "Del", "Help",  // 40
    "0", "1", "2", "3", "4", "5", "6", "7",  // 48
    "8", "9", "", "", "", "", "", "",  // 56
    "", "A", "B", "C", "D", "E", "F", "G",  // 64
    "H", "I", "J", "K", "L", "M", "N", "O",  // 72
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 80
    "X", "Y", "Z", "Left MS", "Right MS", "Application MS", "", "",  // 88
    "Num 0", "Num 1", "Num 2", "Num 3", "Num 4", "Num 5", "Num 6", "Num 7",  // 96
    "Num 8", "Num 9", "", "", "", "", "", "",  // 104
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",  // 112
    "F9", "F10", "F11", "F12", "", "", "", "",  // 120
    "", "", "", "", "", "", "", "",  // 128
    "", "", "", "", "", "", "", "",  // 136
    "Num Lock", "Scroll Lock", "", "", "", "", "", "",  // 144
    "", "", "", "", "", "", "", "",  // 152
    "", "", "", "", "", "", "", "",  // 160
    "", "", "", "", "", "", "", "",  // 168
    "", "", "", "", "", "", "", "",  // 176
    "", "", ";", "", "<", "", ">", "?",  // 184
    "~", "", "", "", "", "", "", "",  // 192
    "", "", "", "", "", "", "", "",  // 200
    "", "", "", "", "", "", "", "",  // 208
    "", "", "", "[", "\\", "]", "\"", "",  // 216
    "", "", "", "", "", "", "", "",  // 224
    "", "", "", "", "", "", "", "",  // 232
    "", "", "", "", "", "", "", "",  // 240
    "", "", "", "", "", "", "", "",  // 248
};

static void DropLeadingSeparators(std::string& S, char Sep) {
  size_t First = S.find_first_not_of(Sep);
  // A string of nothing but separators ends up empty.
  S.erase(0, First == std::string::npos ? S.size() : First);
}

// Cuts the first field off S. Runs of Sep count as one, so empty fields are never returned: "a  b"
// split at a space gives "a" and leaves "b". When S is used up, Token comes back empty. S and
// Token must be different strings, because S is changed after Token is set.
void GetToken(std::string& S, char Sep, std::string& Token) {
  DropLeadingSeparators(S, Sep);
  size_t At = S.find(Sep);
  if (At == std::string::npos) {
    Token = S;
    S.clear();
    return;
  }
  Token = S.substr(0, At);
  S.erase(0, At + 1);
  DropLeadingSeparators(S, Sep);
}

// With Left 0 and Right 10, X = 9 is inside and 10 is not, so adjoining rectangles never share a
// point.
bool PointInRect(int32_t X, int32_t Y, const TRect& R) {
  return R.Left <= X && X < R.Right && R.Top <= Y && Y < R.Bottom;
}

// Exact, case-sensitive search from the lowest code up; an unknown name gives 0.
int32_t KeyCodeOfName(const std::string& Name) {
  // Code 0 is never tried, so the empty name finds the unnamed code 1.
  for (int32_t Code = 1; Code < 256; ++Code) {
    if (KeyNames[Code] == Name) return Code;
  }
  return 0;
}

// Moves both opposite edges, so the width grows by twice DX: 10..20 with DX 3 becomes 7..23.
// Negative amounts shrink and can make the edges cross.
void GrowRect(TRect& R, int32_t DX, int32_t DY) {
  R.Left -= DX;
  R.Right += DX;
  R.Top -= DY;
  R.Bottom += DY;
}

// Crossed edges count as empty too, not just equal ones.
bool RectIsEmpty(const TRect& R) {
  // Widened so that far-apart edges cannot overflow the difference.
  return int64_t{R.Right} - R.Left <= 0 || int64_t{R.Bottom} - R.Top <= 0;
}

// Source and target use the same coordinates, so whatever was drawn over that area of BackCanvas
// is replaced by the background.
void RestoreRect(const TRect& R) {
  BitBlt(BackCanvas, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, BackgroundCanvas, R.Left,
         R.Top);
}

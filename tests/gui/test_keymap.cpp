// Qt key events to the virtual-key codes that the key tables and KeyNames use.
#include "shell/keymap.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

#include "shared/common.h"

namespace {

// The first two fields go into a key event. Code is what VirtualKeyCode must make of it.
struct KeyCase {
  int QtKey;
  Qt::KeyboardModifiers Modifiers;
  uint16_t Code;
};

// Builds the event in memory, so no window or event loop is needed. The last two arguments, the
// native virtual key and native modifiers, stay 0, so the result can depend only on the Qt key,
// the modifiers and the scan code. With the default scan code of 0, the symbol alone must decide.
uint16_t CodeOf(int QtKey, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
                quint32 ScanCode = 0) {
  const QKeyEvent E(QEvent::KeyPress, QtKey, Modifiers, ScanCode, 0, 0);
  return VirtualKeyCode(&E);
}

TEST(KeymapTest, NamedKeysGetTheCodesTheirNamesBelongTo) {
  const Qt::KeyboardModifiers None = Qt::NoModifier;
  const Qt::KeyboardModifiers Pad = Qt::KeypadModifier;
  // The modifier matters for digits: Key_0 gives 48 on the main block but 96 with KeypadModifier.
  // Both Enter keys share 13.
  const KeyCase Cases[] = {
      {Qt::Key_A, None, 65},         {Qt::Key_Z, None, 90},          {Qt::Key_0, None, 48},
      {Qt::Key_9, None, 57},         {Qt::Key_Left, None, 37},       {Qt::Key_Up, None, 38},
      {Qt::Key_Right, None, 39},     {Qt::Key_Down, None, 40},       {Qt::Key_Space, None, 32},
      {Qt::Key_Return, None, 13},    {Qt::Key_Enter, Pad, 13},       {Qt::Key_Escape, None, 27},
      {Qt::Key_Tab, None, 9},        {Qt::Key_Backspace, None, 8},   {Qt::Key_Shift, None, 16},
      {Qt::Key_Control, None, 17},   {Qt::Key_Alt, None, 18},        {Qt::Key_CapsLock, None, 20},
      {Qt::Key_Pause, None, 19},     {Qt::Key_PageUp, None, 33},     {Qt::Key_PageDown, None, 34},
      {Qt::Key_End, None, 35},       {Qt::Key_Home, None, 36},       {Qt::Key_Insert, None, 45},
      {Qt::Key_Delete, None, 46},    {Qt::Key_F1, None, 112},        {Qt::Key_F12, None, 123},
      {Qt::Key_0, Pad, 96},          {Qt::Key_5, Pad, 101},          {Qt::Key_9, Pad, 105},
      {Qt::Key_NumLock, None, 144},  {Qt::Key_ScrollLock, None, 145}, {Qt::Key_Semicolon, None, 186},
      {Qt::Key_Comma, None, 188},    {Qt::Key_Period, None, 190},    {Qt::Key_Slash, None, 191},
      {Qt::Key_QuoteLeft, None, 192}, {Qt::Key_BracketLeft, None, 219},
      {Qt::Key_Backslash, None, 220}, {Qt::Key_BracketRight, None, 221},
      {Qt::Key_Apostrophe, None, 222},
  };
  for (const KeyCase& C : Cases) {
    EXPECT_EQ(CodeOf(C.QtKey, C.Modifiers), C.Code) << "Qt key 0x" << std::hex << C.QtKey;
    // The code is also the index into KeyNames, so a code with an empty entry there would leave a
    // bindable key without a name.
    EXPECT_FALSE(KeyNames[C.Code].empty()) << "code " << C.Code << " has a name";
  }
}

// Each shifted symbol must give the code of the unshifted key. Key_Less with Shift gives 188, as
// Key_Comma does in the table above. A character literal stands for its own value, so '1' is 49.
TEST(KeymapTest, ShiftedSymbolsKeepTheirKeysCode) {
  // Shift may go down or up while a key is held: press and release must match.
  const KeyCase Cases[] = {
      {Qt::Key_Exclam, Qt::ShiftModifier, '1'},    {Qt::Key_At, Qt::ShiftModifier, '2'},
      {Qt::Key_ParenLeft, Qt::ShiftModifier, '9'}, {Qt::Key_ParenRight, Qt::ShiftModifier, '0'},
      {Qt::Key_Colon, Qt::ShiftModifier, 186},     {Qt::Key_Less, Qt::ShiftModifier, 188},
      {Qt::Key_Greater, Qt::ShiftModifier, 190},   {Qt::Key_Question, Qt::ShiftModifier, 191},
      {Qt::Key_AsciiTilde, Qt::ShiftModifier, 192}, {Qt::Key_BraceLeft, Qt::ShiftModifier, 219},
      {Qt::Key_Bar, Qt::ShiftModifier, 220},       {Qt::Key_QuoteDbl, Qt::ShiftModifier, 222},
      {Qt::Key_Backtab, Qt::ShiftModifier, 9},     {Qt::Key_A, Qt::ShiftModifier, 65},
  };
  for (const KeyCase& C : Cases)
    EXPECT_EQ(CodeOf(C.QtKey, C.Modifiers), C.Code) << "Qt key 0x" << std::hex << C.QtKey;
}

// With Num Lock off a keypad key reports a navigation key together with KeypadModifier. The
// modifier must not turn it into a keypad digit code.
TEST(KeymapTest, KeypadWithoutNumLockSendsTheNavigationCodes) {
  EXPECT_EQ(CodeOf(Qt::Key_Home, Qt::KeypadModifier), 36);
  EXPECT_EQ(CodeOf(Qt::Key_Left, Qt::KeypadModifier), 37);
  EXPECT_EQ(CodeOf(Qt::Key_Insert, Qt::KeypadModifier), 45);
}

TEST(KeymapTest, KeysWithoutALatinSymbolFallBackToTheirPlaceOrToZero) {
  // The scan code is 0 here, so neither the symbol nor the place yields a code.
  EXPECT_EQ(CodeOf(Qt::Key_Adiaeresis), 0) << "no code, no place known";
  EXPECT_EQ(CodeOf(Qt::Key_unknown), 0);
  // X11 key code 38 is where a US keyboard has A, 47 its semicolon key.
  EXPECT_EQ(CodeOf(0x0424 /* Cyrillic EF */, Qt::NoModifier, 38), 'A');
  // The symbol has no code of its own, so key code 47 decides and the result equals that of
  // Key_Semicolon.
  EXPECT_EQ(CodeOf(Qt::Key_Odiaeresis, Qt::NoModifier, 47), 186);
  EXPECT_EQ(VirtualKeyCode(nullptr), 0);
}

}  // namespace

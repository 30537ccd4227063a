// Qt key events to the virtual-key codes that the key tables and KeyNames use.
#include "platform/keymap.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <vector>

#include "shared/common.h"

namespace {

// A press and the code it must give. There is no field for the key's place, so these cases go
// through CodeOf with its default scan code of 0 and test what the Qt key and modifiers settle
// alone.
struct KeyCase {
  int QtKey;
  Qt::KeyboardModifiers Modifiers;
  uint16_t Code;
};

// Leaving ScanCode at 0 means the key's place is not known. The two zeros that end the event are
// the native virtual key and native modifiers, so the result cannot come from them.
uint16_t CodeOf(int QtKey, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
                quint32 ScanCode = 0) {
  const QKeyEvent E(QEvent::KeyPress, QtKey, Modifiers, ScanCode, 0, 0);
  return VirtualKeyCode(&E);
}

// One physical key of a layout: both of its symbols have to give the same Code, because the code
// belongs to the key and not to the character typed.
struct LayoutKey {
  quint32 Place;  // X key code
  int Unshifted;
  int Shifted;
  uint16_t Code;
};

// The X key codes and symbols (unshifted, shifted) of the keys that are no
// Latin letter, as the xkb layouts "de" and "fr" define them.
const LayoutKey GermanKeys[] = {
    {10, Qt::Key_1, Qt::Key_Exclam, '1'},
    {11, Qt::Key_2, Qt::Key_QuoteDbl, '2'},
    {12, Qt::Key_3, Qt::Key_section, '3'},
    {13, Qt::Key_4, Qt::Key_Dollar, '4'},
    {14, Qt::Key_5, Qt::Key_Percent, '5'},
    {15, Qt::Key_6, Qt::Key_Ampersand, '6'},
    {16, Qt::Key_7, Qt::Key_Slash, '7'},
    {17, Qt::Key_8, Qt::Key_ParenLeft, '8'},
    {18, Qt::Key_9, Qt::Key_ParenRight, '9'},
    {19, Qt::Key_0, Qt::Key_Equal, '0'},
    {20, Qt::Key_ssharp, Qt::Key_Question, 189},
    {21, Qt::Key_Dead_Acute, Qt::Key_Dead_Grave, 187},
    {34, Qt::Key_Udiaeresis, Qt::Key_Udiaeresis, 219},
    {35, Qt::Key_Plus, Qt::Key_Asterisk, 221},
    {47, Qt::Key_Odiaeresis, Qt::Key_Odiaeresis, 186},
    {48, Qt::Key_Adiaeresis, Qt::Key_Adiaeresis, 222},
    {49, Qt::Key_Dead_Circumflex, Qt::Key_degree, 192},
    {51, Qt::Key_NumberSign, Qt::Key_Apostrophe, 220},
    {59, Qt::Key_Comma, Qt::Key_Semicolon, 188},
    {60, Qt::Key_Period, Qt::Key_Colon, 190},
    {61, Qt::Key_Minus, Qt::Key_Underscore, 191},
    {94, Qt::Key_Less, Qt::Key_Greater, 226},  // the ISO key beside left Shift
};

// The digits are the shifted symbols here, so a symbol alone cannot decide the code: an ampersand
// is '1' at place 10 in this table, but '6' at place 15 in GermanKeys. Only the place tells the
// two apart.
const LayoutKey FrenchKeys[] = {
    {10, Qt::Key_Ampersand, Qt::Key_1, '1'},
    {11, Qt::Key_Eacute, Qt::Key_2, '2'},
    {12, Qt::Key_QuoteDbl, Qt::Key_3, '3'},
    {13, Qt::Key_Apostrophe, Qt::Key_4, '4'},
    {14, Qt::Key_ParenLeft, Qt::Key_5, '5'},
    {15, Qt::Key_Minus, Qt::Key_6, '6'},
    {16, Qt::Key_Egrave, Qt::Key_7, '7'},
    {17, Qt::Key_Underscore, Qt::Key_8, '8'},
    {18, Qt::Key_Ccedilla, Qt::Key_9, '9'},
    {19, Qt::Key_Agrave, Qt::Key_0, '0'},
    {20, Qt::Key_ParenRight, Qt::Key_degree, 189},
    {21, Qt::Key_Equal, Qt::Key_Plus, 187},
    {34, Qt::Key_Dead_Circumflex, Qt::Key_Dead_Diaeresis, 219},
    {35, Qt::Key_Dollar, Qt::Key_sterling, 221},
    {47, Qt::Key_M, Qt::Key_M, 'M'},  // where US has its semicolon
    {48, Qt::Key_Ugrave, Qt::Key_Percent, 222},
    {49, Qt::Key_twosuperior, Qt::Key_AsciiTilde, 192},
    {51, Qt::Key_Asterisk, Qt::Key_mu, 220},
    {58, Qt::Key_Comma, Qt::Key_Question, 223},  // where US has its M
    {59, Qt::Key_Semicolon, Qt::Key_Period, 188},
    {60, Qt::Key_Colon, Qt::Key_Slash, 190},
    {61, Qt::Key_Exclam, Qt::Key_section, 191},
    {94, Qt::Key_Less, Qt::Key_Greater, 226},  // the ISO key beside left Shift
};

// A sample of the layout rather than all of it. Q, Z and M are listed here because the test passes
// no letter rows with this table.
const LayoutKey UsKeys[] = {
    {10, Qt::Key_1, Qt::Key_Exclam, '1'},           {19, Qt::Key_0, Qt::Key_ParenRight, '0'},
    {20, Qt::Key_Minus, Qt::Key_Underscore, 189},   {21, Qt::Key_Equal, Qt::Key_Plus, 187},
    {34, Qt::Key_BracketLeft, Qt::Key_BraceLeft, 219}, {35, Qt::Key_BracketRight, Qt::Key_BraceRight, 221},
    {47, Qt::Key_Semicolon, Qt::Key_Colon, 186},    {48, Qt::Key_Apostrophe, Qt::Key_QuoteDbl, 222},
    {49, Qt::Key_QuoteLeft, Qt::Key_AsciiTilde, 192}, {51, Qt::Key_Backslash, Qt::Key_Bar, 220},
    {59, Qt::Key_Comma, Qt::Key_Less, 188},         {60, Qt::Key_Period, Qt::Key_Greater, 190},
    {61, Qt::Key_Slash, Qt::Key_Question, 191},     {24, Qt::Key_Q, Qt::Key_Q, 'Q'},
    {52, Qt::Key_Z, Qt::Key_Z, 'Z'},                {58, Qt::Key_M, Qt::Key_M, 'M'},
};

// The letters of a layout's three letter rows, from the left, with the X key
// code of each row's first key.
struct LetterRow {
  quint32 FirstPlace;
  // Must be capitals from A to Z and end in a zero byte: the loop stops at that byte, and each
  // letter serves both as its expected code and as an offset from Qt::Key_A.
  const char* Letters;
};

// Unlike CodeOf, this has no default for the place, so a table check cannot leave it out by
// accident.
uint16_t CodeOfPress(quint32 Place, int QtKey, Qt::KeyboardModifiers Modifiers) {
  const QKeyEvent E(QEvent::KeyPress, QtKey, Modifiers, Place, 0, 0);
  return VirtualKeyCode(&E);
}

// Every key of the typing block, shifted or not, gets the expected code, and
// no two keys share one.
void ExpectOneCodePerKey(const char* Layout, std::span<const LayoutKey> Keys,
                         std::span<const LetterRow> Letters) {
  // A copy, since the tables are const and the letter keys are appended to it.
  std::vector<LayoutKey> All(Keys.begin(), Keys.end());
  for (const LetterRow& Row : Letters) {
    for (quint32 I = 0; Row.Letters[I] != 0; ++I) {
      const char L = Row.Letters[I];
      // A letter has the same Qt key with and without Shift, so it fills both symbol fields. In
      // the German row "QWERTZUIOP" from 24, Z has index 5: place 29, Qt::Key_A + 25, code 90.
      All.push_back({Row.FirstPlace + I, Qt::Key_A + (L - 'A'), Qt::Key_A + (L - 'A'),
                     static_cast<uint16_t>(L)});
    }
  }
  // Keyed by the expected code, so it finds duplicates in the table itself; with the two
  // comparisons below, that proves the returned codes distinct too.
  std::map<uint16_t, quint32> PlaceOfCode;
  for (const LayoutKey& K : All) {
    EXPECT_EQ(CodeOfPress(K.Place, K.Unshifted, Qt::NoModifier), K.Code)
        << Layout << " key " << K.Place;
    EXPECT_EQ(CodeOfPress(K.Place, K.Shifted, Qt::ShiftModifier), K.Code)
        << Layout << " key " << K.Place << " with Shift";
    // emplace leaves an existing entry alone, so on a duplicate It still points to the earlier key
    // and the message can name both places.
    const auto [It, New] = PlaceOfCode.emplace(K.Code, K.Place);
    EXPECT_TRUE(New) << Layout << ": keys " << It->second << " and " << K.Place << " share code "
                     << K.Code;
  }
}

TEST(KeymapTest, EveryKeyOfAGermanOrFrenchKeyboardHasItsOwnCode) {
  // Ten letters from 24 end at 33, just before the key at 34 in GermanKeys. A row that is too long
  // would run into the places and codes of that table.
  const LetterRow GermanLetters[] = {{24, "QWERTZUIOP"}, {38, "ASDFGHJKL"}, {52, "YXCVBNM"}};
  // The last row stops at N because the French M is at place 47 and stands in FrenchKeys. Adding
  // it here would put it at 58, the comma's place, and repeat the code 'M'.
  const LetterRow FrenchLetters[] = {{24, "AZERTYUIOP"}, {38, "QSDFGHJKL"}, {52, "WXCVBN"}};
  ExpectOneCodePerKey("de", GermanKeys, GermanLetters);
  ExpectOneCodePerKey("fr", FrenchKeys, FrenchLetters);
}

TEST(KeymapTest, UsKeysKeepTheirCodesWithTheirPlaceKnown) {
  // Stored settings hold these codes.
  ExpectOneCodePerKey("us", UsKeys, {});
}

TEST(KeymapTest, NamedKeysGetTheCodesTheirNamesBelongTo) {
  const Qt::KeyboardModifiers None = Qt::NoModifier;
  // The modifier separates the two sets of digits: Key_0 gives 48 without it and 96 with it, and
  // Key_5 on the keypad gives 96 + 5 = 101. Enter gives 13 like Return.
  const Qt::KeyboardModifiers Pad = Qt::KeypadModifier;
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
    // The code is used as an index into KeyNames, so each code listed above needs an entry there
    // that is not empty.
    EXPECT_FALSE(KeyNames[C.Code].empty()) << "code " << C.Code << " has a name";
  }
}

// With no place given, the symbols pair up as on a US keyboard: a right parenthesis is '0' here,
// while the German table expects '9' for it at place 18. Qt reports Shift+Tab as Key_Backtab,
// which therefore has to give Tab's 9.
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

// The keypad modifier must not by itself lead to the keypad digit codes from 96 up: these keys get
// the same codes as Home, Left and Insert outside the keypad.
TEST(KeymapTest, KeypadWithoutNumLockSendsTheNavigationCodes) {
  EXPECT_EQ(CodeOf(Qt::Key_Home, Qt::KeypadModifier), 36);
  EXPECT_EQ(CodeOf(Qt::Key_Left, Qt::KeypadModifier), 37);
  EXPECT_EQ(CodeOf(Qt::Key_Insert, Qt::KeypadModifier), 45);
}

TEST(KeymapTest, KeysWithoutALatinSymbolFallBackToTheirPlaceOrToZero) {
  // The same symbol gives 222 in the German table, where place 48 comes with it.
  EXPECT_EQ(CodeOf(Qt::Key_Adiaeresis), 0) << "no code, no place known";
  EXPECT_EQ(CodeOf(Qt::Key_unknown), 0);
  // X11 key code 38 is where a US keyboard has A, 47 its semicolon key.
  EXPECT_EQ(CodeOf(0x0424 /* Cyrillic EF */, Qt::NoModifier, 38), 'A');
  // Agrees with the German table, which has this symbol at place 47 with code 186.
  EXPECT_EQ(CodeOf(Qt::Key_Odiaeresis, Qt::NoModifier, 47), 186);
  // A null event must give zero, the same answer as a key without a code.
  EXPECT_EQ(VirtualKeyCode(nullptr), 0);
}

}  // namespace

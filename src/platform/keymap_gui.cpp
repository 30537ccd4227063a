#include "platform/keymap.h"

#include <QKeyEvent>

namespace {

struct KeyPair {
  int QtKey;
  uint16_t Code;
};

// Keys whose code does not depend on the layout.
constexpr KeyPair FixedKeys[] = {
    {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},     {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},
    {Qt::Key_AltGr, 18},     {Qt::Key_Pause, 19},      {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},    {Qt::Key_Space, 32},      {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},        {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},      {Qt::Key_Up, 38},         {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},      {Qt::Key_Select, 41},     {Qt::Key_Execute, 43},
    {Qt::Key_Print, 44},     {Qt::Key_Insert, 45},     {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},      {Qt::Key_Super_L, 91},    {Qt::Key_Meta, 91},
    {Qt::Key_Super_R, 92},   {Qt::Key_Menu, 93},       {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
};

// The punctuation keys of a US layout, unshifted and shifted, for key events
// that carry no place; the digit row's shifted symbols go back to their
// digits, so a key keeps one code whether Shift was held at its press or at
// its release.
constexpr KeyPair PrintableKeys[] = {
    {Qt::Key_Semicolon, 186},  {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},       {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},      {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},    {Qt::Key_Slash, 191},      {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},  {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},  {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},   {Qt::Key_ParenRight, '0'}, {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},         {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},    {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},   {Qt::Key_ParenLeft, '9'},
};

// The keypad's own keys while Num Lock is on; with it off the keypad sends
// the navigation keys, which keep their usual codes.
constexpr KeyPair KeypadKeys[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

// X11/XKB key codes (evdev order) of the digit and punctuation keys of the
// typing block, with the codes these places have on a US layout, and the ISO
// key between left Shift and the first letter, which US keyboards lack. A key
// in one of these places keeps its code whatever the layout prints on it and
// whatever Shift does to it, so no two physical keys share a code.
constexpr KeyPair PlaceCodes[] = {
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'},
    {17, '8'}, {18, '9'}, {19, '0'}, {20, 189}, {21, 187}, {34, 219}, {35, 221},
    {47, 186}, {48, 222}, {49, 192}, {51, 220}, {59, 188}, {60, 190}, {61, 191},
    {94, 226},
};

// The letter places of a US layout. Their codes follow the letter a layout
// prints there (found by symbol above); a key here that carries a letter of
// another script still takes the US letter of its place.
constexpr KeyPair LetterPlaces[] = {
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'},
    {31, 'I'}, {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'},
    {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'},
    {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
};

// A punctuation key in a letter place (the French comma where US has M): that
// letter sits on another key of the layout, so the key takes the extra OEM code.
constexpr uint16_t VK_OEM_8 = 223;

template <size_t N>
uint16_t Lookup(const KeyPair (&Table)[N], int Key) {
  for (const KeyPair& P : Table) {
    if (P.QtKey == Key) return P.Code;
  }
  return 0;
}

}  // namespace

uint16_t VirtualKeyCode(const QKeyEvent* Event) {
  if (Event == nullptr) return 0;
  const int Key = Event->key();
  if (Event->modifiers() & Qt::KeypadModifier) {
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return static_cast<uint16_t>(96 + Key - Qt::Key_0);
    if (const uint16_t Code = Lookup(KeypadKeys, Key)) return Code;
  }
  if (const uint16_t Code = Lookup(FixedKeys, Key)) return Code;
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F12) return static_cast<uint16_t>(112 + Key - Qt::Key_F1);
  if (Key >= Qt::Key_A && Key <= Qt::Key_Z) return static_cast<uint16_t>('A' + Key - Qt::Key_A);
  const int Place = static_cast<int>(Event->nativeScanCode());
  if (const uint16_t Code = Lookup(PlaceCodes, Place)) return Code;
  if (const uint16_t Code = Lookup(LetterPlaces, Place)) {
    const bool OtherScript = Key > 0 && Key < 0x10000 && QChar(static_cast<char16_t>(Key)).isLetter();
    return OtherScript ? Code : VK_OEM_8;
  }
  // Events without a place (synthetic ones) go by the US layout's symbols.
  if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return static_cast<uint16_t>('0' + Key - Qt::Key_0);
  return Lookup(PrintableKeys, Key);
}

/*
 * Checks the shared helpers with small tables of inputs and expected results: token splitting,
 * rectangle arithmetic, key and action names, the packed key table and the copy that erases part
 * of the back buffer. Most tests are plain calls that share nothing. The two key-name tests both
 * read NamedKeys, one comparing the code-to-name table with it and the other searching back from
 * name to code. RestoreRect works on global canvas pointers, so its fixture points them at small
 * bitmaps before each test and puts the old ones back afterwards.
 */
#include "shared/common.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// S and Sep go into GetToken. Token and Rest are what its two changed arguments must hold
// afterwards, since the call consumes the text in place.
struct TokenCase {
  std::string S;
  char Sep;
  std::string Token;
  std::string Rest;
};

// A call drops leading separators, takes the text up to the next one and drops the run that
// follows. So "==a=b" gives "a" and leaves "b", while "a=b=c" leaves "b=c" with its later
// separator untouched. Only Sep is stripped: splitting at '(' keeps the spaces in front of "-1".
TEST(GetToken, SplitsAtTheFirstSeparatorAndStripsSeparatorRuns) {
  const std::vector<TokenCase> Cases = {
      {"name=BasicPos", '=', "name", "BasicPos"},
      {"a==b", '=', "a", "b"},
      {"==a=b", '=', "a", "b"},
      {"a=b=c", '=', "a", "b=c"},
      {"a===", '=', "a", ""},
      {"abc", '=', "abc", ""},
      {"==abc", '=', "abc", ""},
      {"", '=', "", ""},
      {"===", '=', "", ""},
      {"  300 pos=(", ' ', "300", "pos=("},
      {"(  -1,  77),(", '(', "  -1,  77),", ""},
  };
  for (const TokenCase& C : Cases) {
    std::string S = C.S;
    // A leftover value shows that text without a token, such as "" or "===", clears Token instead
    // of leaving it alone.
    std::string Token = "stale";
    GetToken(S, C.Sep, Token);
    EXPECT_EQ(Token, C.Token) << "text \"" << C.S << "\"";
    EXPECT_EQ(S, C.Rest) << "text \"" << C.S << "\"";
  }
}

TEST(PointInRect, LeftAndTopEdgesAreInsideRightAndBottomOutside) {
  struct Case {
    int32_t X, Y;
    TRect R;
    bool Inside;
  };
  // With half-open edges this covers X 10 to 29 and Y 20 to 39, so (29, 39) is the last point
  // inside, and X 30 or Y 40 is already out. For the same reason a rectangle of zero width does
  // not even contain its own corner.
  const TRect R = Rect(10, 20, 30, 40);
  const std::vector<Case> Cases = {
      {10, 20, R, true},  {29, 39, R, true},  {15, 25, R, true},
      {30, 25, R, false}, {15, 40, R, false}, {9, 25, R, false},
      {15, 19, R, false}, {10, 20, Rect(10, 20, 10, 40), false},  // zero width
      {10, 20, Rect(10, 20, 30, 20), false},                      // zero height
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(PointInRect(C.X, C.Y, C.R), C.Inside) << C.X << "," << C.Y;
  }
}

TEST(RectIsEmpty, EmptyWhenWidthOrHeightIsNotPositive) {
  EXPECT_TRUE(RectIsEmpty(Rect(10, 10, 10, 20)));
  // One bad axis is enough: the width is 20, but the height is 5 - 20 = -15.
  EXPECT_TRUE(RectIsEmpty(Rect(10, 20, 30, 5)));
  EXPECT_TRUE(RectIsEmpty(Rect(30, 10, 10, 20)));
  EXPECT_FALSE(RectIsEmpty(Rect(0, 0, 1, 1)));
  // Only the size counts, not the sign of the coordinates: this one is 5 by 5.
  EXPECT_FALSE(RectIsEmpty(Rect(-5, -5, 0, 0)));
}

TEST(GrowRect, MovesEachEdgeOutwardAndShrinksForNegativeAmounts) {
  TRect R = Rect(10, 10, 20, 20);
  // The amounts apply to both sides, so 10 - 11 = -1 and 20 + 11 = 31. Edges may go negative;
  // nothing clamps them to zero.
  GrowRect(R, 11, 11);
  EXPECT_EQ(R, Rect(-1, -1, 31, 31));

  R = Rect(10, 10, 20, 20);
  // Left becomes 10 + 5 and right 20 - 5, both 15, which leaves zero width while Y is untouched.
  GrowRect(R, -5, 0);
  EXPECT_EQ(R, Rect(15, 10, 15, 20));
  EXPECT_TRUE(RectIsEmpty(R));

  // Not normalised: shrinking past the middle leaves the edges crossed.
  R = Rect(10, 10, 20, 20);
  // Top moves to 10 + 8 = 18 and bottom to 20 - 8 = 12.
  GrowRect(R, 0, -8);
  EXPECT_EQ(R, Rect(10, 18, 20, 12));
}

// Every named code; any code not listed here must have the empty name.
const std::vector<std::pair<int32_t, std::string>> NamedKeys = {
    {8, "BackSpace"},   {9, "TAB"},          {12, "CLEAR"},        {13, "ENTER"},
    {16, "SHIFT"},      {17, "Ctrl"},        {18, "Alt"},          {19, "Pause"},
    {20, "Caps lock"},  {27, "Esc"},         {32, "Space"},        {33, "Page up"},
    {34, "Page down"},  {35, "End"},         {36, "Home"},         {37, "Left arrow"},
    {38, "Up arrow"},   {39, "Right arrow"}, {40, "Down arrow"},   {41, "Select"},
    {43, "Execute"},    {44, "Print Screen"}, {45, "Ins"},         {46, "Del"},
    {47, "Help"},       {48, "0"},           {49, "1"},            {50, "2"},
    {51, "3"},          {52, "4"},           {53, "5"},            {54, "6"},
    {55, "7"},          {56, "8"},           {57, "9"},            {65, "A"},
    {66, "B"},          {67, "C"},           {68, "D"},            {69, "E"},
    {70, "F"},          {71, "G"},           {72, "H"},            {73, "I"},
    {74, "J"},          {75, "K"},           {76, "L"},            {77, "M"},
    {78, "N"},          {79, "O"},           {80, "P"},            {81, "Q"},
    {82, "R"},          {83, "S"},           {84, "T"},            {85, "U"},
    {86, "V"},          {87, "W"},           {88, "X"},            {89, "Y"},
    {90, "Z"},          {91, "Left MS"},     {92, "Right MS"},     {93, "Application MS"},
    {96, "Num 0"},      {97, "Num 1"},       {98, "Num 2"},        {99, "Num 3"},
    {100, "Num 4"},     {101, "Num 5"},      {102, "Num 6"},       {103, "Num 7"},
    {104, "Num 8"},     {105, "Num 9"},      {112, "F1"},          {113, "F2"},
    {114, "F3"},        {115, "F4"},         {116, "F5"},          {117, "F6"},
    {118, "F7"},        {119, "F8"},         {120, "F9"},          {121, "F10"},
    {122, "F11"},       {123, "F12"},        {144, "Num Lock"},    {145, "Scroll Lock"},
    {186, ";"},         {188, "<"},          {190, ">"},           {191, "?"},
    {192, "~"},         {219, "["},          {220, "\\"},          {221, "]"},
    {222, "\""},
};

TEST(KeyNames, NamesExactlyTheListedCodesAndNoOthers) {
  ASSERT_EQ(NamedKeys.size(), 97u);
  // All 256 names start empty, so a code missing from NamedKeys is compared with the empty name.
  std::vector<std::string> Expected(256);
  // A code listed twice would overwrite its first name and leave fewer than 97 filled, which the
  // final count would expose.
  for (const auto& [Code, Name] : NamedKeys) Expected[Code] = Name;
  int32_t Named = 0;
  for (int32_t Code = 0; Code < 256; ++Code) {
    EXPECT_EQ(KeyNames[Code], Expected[Code]) << "code " << Code;
    if (!KeyNames[Code].empty()) ++Named;
  }
  EXPECT_EQ(Named, 97);
  // Backslash and double quote are single characters, not escapes.
  EXPECT_EQ(KeyNames[220].size(), 1u);
  EXPECT_EQ(KeyNames[220][0], '\\');
  EXPECT_EQ(KeyNames[222].size(), 1u);
  EXPECT_EQ(KeyNames[222][0], '"');
}

// The match is exact, so case and a trailing space matter, and 0 means not found. The empty name
// gives 1 because the search starts at code 1, which has no name.
TEST(KeyCodeOfName, FindsTheFirstCodeFromOneWithExactlyThatName) {
  const std::vector<std::pair<std::string, int32_t>> Cases = {
      {"Left arrow", 37}, {"left arrow", 0}, {"Left arrow ", 0}, {"", 1},
      {"Nothing", 0},     {"\\", 220},       {"\"", 222},        {"0", 48},
      {"A", 65},          {"a", 0},          {"F12", 123},       {"BackSpace", 8},
  };
  for (const auto& [Name, Code] : Cases) {
    EXPECT_EQ(KeyCodeOfName(Name), Code) << "name \"" << Name << "\"";
  }
  // Names are unique, so every named code is found again from its name.
  for (const auto& [Code, Name] : NamedKeys) EXPECT_EQ(KeyCodeOfName(Name), Code) << Name;
}

TEST(ActionNames, LabelTheNineActionsInKeyTableOrder) {
  // Sizing the array by ActionCount ties the two together: a smaller count would not compile, and
  // a larger one would leave null entries that fail the comparison.
  const char* const Expected[ActionCount] = {"Move left",     "Move right", "Crouch",
                                             "Jump",          "Punch left", "Punch left up",
                                             "Block",         "Cick left",  "Cick left up"};
  for (int32_t I = 0; I < ActionCount; ++I) EXPECT_STREQ(ActionNames[I], Expected[I]);
  EXPECT_EQ(kiMoveLeft, 0);
  EXPECT_EQ(kiCickLeftUp, 8);
}

TEST(KeyTable, BindingIsAPackedCodeAndFlag) {
  // Two bytes of code and one of flag, with no padding; ordinary alignment would round this up to
  // 4.
  EXPECT_EQ(sizeof(TKeyBinding), 3u);
  EXPECT_EQ(sizeof(TKeyTable), 3u * KeyTableSize);
  TKeyTable Fresh{};
  for (int32_t I = 0; I < KeyTableSize; ++I) {
    // Copied out: a reference to a packed field may be misaligned.
    const uint16_t Key = Fresh[I].Key;
    const bool Pressed = Fresh[I].Pressed;
    EXPECT_EQ(Key, 0);
    EXPECT_FALSE(Pressed);
  }
}

// Saves and restores the two canvases that RestoreRect reads, so other tests
// in the same process see them as they were.
class RestoreRectTest : public ::testing::Test {
 protected:
  // The old pointers are saved before they are replaced. The background is red and the back buffer
  // white, so the colour of a pixel tells whether it was copied.
  void SetUp() override {
    SavedBack = BackCanvas;
    SavedBackground = BackgroundCanvas;
    Background.Canvas()->Brush.Color = clRed;
    Background.Canvas()->FillRect(Rect(0, 0, 20, 20));
    Back.Canvas()->Brush.Color = clWhite;
    Back.Canvas()->FillRect(Rect(0, 0, 20, 20));
    BackCanvas = Back.Canvas();
    BackgroundCanvas = Background.Canvas();
  }
  // Runs before the fixture's bitmaps are destroyed, so the globals are not left pointing at
  // canvases that no longer exist.
  void TearDown() override {
    BackCanvas = SavedBack;
    BackgroundCanvas = SavedBackground;
  }
  TBitmap Back{20, 20};
  TBitmap Background{20, 20};
  TCanvas* SavedBack = nullptr;
  TCanvas* SavedBackground = nullptr;
};

TEST_F(RestoreRectTest, CopiesExactlyTheRectangleFromTheBackground) {
  RestoreRect(Rect(5, 6, 12, 10));
  for (int32_t Y = 0; Y < 20; ++Y) {
    for (int32_t X = 0; X < 20; ++X) {
      // PointInRect serves as the reference here, with the same half-open edges: 7 by 4 pixels
      // must turn red and the rest of the 400 stay white.
      const bool Inside = PointInRect(X, Y, Rect(5, 6, 12, 10));
      EXPECT_EQ(Back.Canvas()->Pixel(X, Y), Inside ? clRed : clWhite) << X << "," << Y;
    }
  }
}

TEST_F(RestoreRectTest, RectangleOverTheEdgeIsClippedByTheCopy) {
  // Only X and Y 15 to 19 exist in the 20 by 20 bitmaps, so 5 by 5 pixels are copied.
  RestoreRect(Rect(15, 15, 40, 40));
  EXPECT_EQ(Back.Canvas()->Pixel(19, 19), clRed);
  EXPECT_EQ(Back.Canvas()->Pixel(15, 15), clRed);
  EXPECT_EQ(Back.Canvas()->Pixel(14, 19), clWhite);
}

}  // namespace

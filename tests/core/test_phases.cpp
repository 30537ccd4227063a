/*
 * Holds the phase library to fixed copies of its data and text format: lookup, adding, saving to a
 * string or file, and parsing well-formed and broken text. A fresh TPhaseLib already contains the
 * 29 built-in phases, so a test that needs other content calls Clear first or goes through Parse,
 * which does so. Saved text travels from SaveText through SplitLines back into Parse, which ties
 * writer and parser together. The tests that write a file run in a temporary working directory,
 * because Save takes no path.
 */
#include "shared/phases.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "shared/data.h"

namespace {

// SaveText writes this line fourth in each phase, after the header, name and count. In the parser
// tests a line starting with a semicolon ends the header, so leaving it out of a text changes what
// is read as header and what as positions.
const std::string Comment =
    ";             -- head --   ------ body ---------   ------- elbows ------   ------- hands "
    "-------   -------- knees ------   -------- feet -------";

// A position line with one point value varied: all points (1, 2) but the first.
std::string PositionLine(const std::string& Time, const std::string& FirstX = "1") {
  // The numbers are written without padding, as in time=5 pos=(1,2),(1,2), so texts built here
  // also show that the parser does not depend on the columns the writer uses. The first point is
  // already in place, hence the loop from 1 to reach PointCount points.
  std::string L = "time=" + Time + " pos=(" + FirstX + ",2)";
  for (int I = 1; I < PointCount; ++I) L += ",(1,2)";
  return L;
}

// Parses the given lines into an emptied library.
void Parse(TPhaseLib& Lib, const std::vector<std::string>& Text) {
  // These pointers borrow the characters of Text, which stays alive and unchanged through the
  // LoadText call.
  std::vector<const char*> Lines;
  for (const std::string& L : Text) Lines.push_back(L.c_str());
  // A new library already holds the built-in phases; clearing it first lets the tests count and
  // index the parsed phases from zero.
  Lib.Clear();
  Lib.LoadText(Lines.data(), static_cast<int32_t>(Lines.size()));
}

// Splits a saved text at CR LF; the last line must be terminated too.
std::vector<std::string> SplitLines(const std::string& Text) {
  // The returned lines carry no CR LF. A text of "a" and one CR LF gives one line: the end is
  // found at 1, Start becomes 3, which is the size, and the loop stops without adding an empty
  // last line. An empty text gives no lines.
  std::vector<std::string> Lines;
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find("\r\n", Start);
    if (End == std::string::npos) {
      // The failure is recorded but the rest is still returned, so the caller can go on comparing
      // what it has.
      ADD_FAILURE() << "unterminated last line";
      Lines.push_back(Text.substr(Start));
      break;
    }
    Lines.push_back(Text.substr(Start, End - Start));
    Start = End + 2;
  }
  return Lines;
}

// Number must equal the positions really stored, not the count a text declared. This matters after
// a text that breaks off: number=3 followed by one position line must leave Number at 1.
void ExpectPhaseInvariant(const TPhaseLib& Lib) {
  for (int32_t I = 0; I < Lib.Count(); ++I) {
    EXPECT_EQ(Lib.Items(I)->Number, static_cast<int32_t>(Lib.Items(I)->Positions.size()))
        << Lib.Items(I)->Name;
  }
}

// One expected phase; the length of Times doubles as its expected position count.
struct BuiltIn {
  const char* Name;
  std::vector<int32_t> Times;
};

const std::vector<BuiltIn> BuiltInPhases = {
    {"BasicPos", {300, 300, 300}},
    {"kick", {200, 200, 200, 200, 200, 200}},
    {"JumpUp", {40, 20, 30, 40, 50, 60, 70, 40, 80}},
    {"MoveLeft", {80, 80, 80, 80}},
    {"MoveRight", {100, 100, 100, 100}},
    {"Crouch", {10, 20, 20, 10}},
    {"Crouching", {200}},
    {"Rise", {10, 20, 20, 20}},
    {"PunchLeft", {20, 50, 50, 50, 10}},
    {"Punch_LeftUp", {20, 50, 60, 70, 70, 70}},
    {"JumpForward", {20, 90, 90, 90, 90, 50, 50, 40}},
    {"JumpBackward", {20, 70, 70, 70, 50, 50, 50, 20}},
    {"BlockTop", {10, 10, 10}},
    {"BlockingTop", {50}},
    {"Cick", {20, 40, 40, 60, 40, 20}},
    {"CickUp", {20, 40, 40, 60, 40, 20}},
    {"BlockDown", {50}},
    {"TurnRight", {20, 70, 70, 70, 20}},
    {"CickCrouch", {20, 80, 80, 80}},
    {"JumpCick", {40, 20, 30, 40, 50, 60, 70, 40, 80}},
    {"CickBackward", {200, 200, 200, 200, 200, 200}},
    {"PunchHeadDamage", {30, 30, 40, 30}},
    {"CickHeadDamage", {30, 40, 50, 50, 50, 40}},
    {"PunchBodyDamage", {40, 40, 50, 40}},
    {"CickBodyDrop1", {20, 60, 60, 60, 60, 60, 60, 60, 60}},
    {"WinnerPhase", {100, 100, 100, 100, 100, 100, 100, 200, 200, 200, 200, 200, 200}},
    {"WinnerPhaseEnd", {100}},
    {"LooserDrop", {50, 60, 60, 50, 30, 70}},
    {"LooserLie", {200}},
};

using Pose = std::vector<TPoint>;

// Points are listed in the order of the point indexes, head first and right foot last. The size is
// asserted before the loop indexes the list; a failed ASSERT leaves only this helper, and the
// calling test runs on.
void ExpectPose(const TPhasePosition& P, int32_t Time, const Pose& Points) {
  EXPECT_EQ(P.Time, Time);
  ASSERT_EQ(Points.size(), static_cast<size_t>(PointCount));
  for (int32_t K = 0; K < PointCount; ++K) {
    EXPECT_EQ(P.Points[K], Points[static_cast<size_t>(K)]) << "point " << K;
  }
}

// The count is asserted before the loop, because both Items and the table are indexed up to 28. In
// the same way both sizes of a phase are asserted before its times are read.
TEST(PhaseLibBuiltIn, HoldsTheTwentyNinePhasesWithTheirCountsAndTimes) {
  TPhaseLib Lib;
  ASSERT_EQ(Lib.Count(), 29);
  for (int32_t I = 0; I < 29; ++I) {
    const BuiltIn& B = BuiltInPhases[static_cast<size_t>(I)];
    PPhase P = Lib.Items(I);
    EXPECT_EQ(P->Name, B.Name) << "index " << I;
    ASSERT_EQ(P->Number, static_cast<int32_t>(B.Times.size())) << B.Name;
    ASSERT_EQ(P->Positions.size(), B.Times.size()) << B.Name;
    for (size_t K = 0; K < B.Times.size(); ++K) {
      EXPECT_EQ(P->Positions[K].Time, B.Times[K]) << B.Name << " position " << K;
    }
  }
}

// Heights count upwards from the ground, so the feet lie near 0 and the head near 77. In PunchLeft
// the seventh point, the right hand, goes from x = 5 out to -44 at position 2 and back to 5.
TEST(PhaseLibBuiltIn, BasicPosAndPunchLeftHoldTheirCoordinates) {
  TPhaseLib Lib;
  PPhase Basic = Lib.Find("BasicPos");
  ASSERT_NE(Basic, nullptr);
  ASSERT_EQ(Basic->Number, 3);
  ExpectPose(Basic->Positions[0], 300,
             {{-1, 77}, {1, 64}, {2, 33}, {-5, 42}, {12, 48}, {-16, 45}, {5, 39}, {-7, 18},
              {6, 17}, {-13, 0}, {12, 0}});
  ExpectPose(Basic->Positions[1], 300,
             {{-2, 77}, {1, 64}, {2, 33}, {-3, 43}, {10, 47}, {-13, 44}, {1, 39}, {-9, 18},
              {5, 16}, {-13, 0}, {12, 0}});
  ExpectPose(Basic->Positions[2], 300,
             {{-1, 78}, {1, 64}, {2, 33}, {-5, 44}, {11, 46}, {-15, 47}, {2, 37}, {-9, 16},
              {6, 15}, {-13, 0}, {12, 0}});

  PPhase Punch = Lib.Find("PunchLeft");
  ASSERT_NE(Punch, nullptr);
  ASSERT_EQ(Punch->Number, 5);
  const std::vector<std::pair<int32_t, Pose>> Expected = {
      {20, {{-1, 77}, {1, 64}, {2, 33}, {-5, 42}, {12, 48}, {-16, 45}, {5, 39}, {-7, 18},
            {5, 18}, {-13, 0}, {12, 1}}},
      {50, {{-4, 77}, {-2, 64}, {2, 33}, {4, 45}, {-1, 47}, {-13, 48}, {-12, 43}, {-8, 18},
            {5, 17}, {-13, 0}, {12, 1}}},
      {50, {{-7, 75}, {-5, 61}, {2, 33}, {10, 52}, {-23, 58}, {6, 37}, {-44, 54}, {-9, 18},
            {3, 17}, {-13, 0}, {12, 1}}},
      {50, {{-4, 76}, {-2, 64}, {2, 33}, {3, 44}, {0, 47}, {-9, 47}, {-19, 47}, {-8, 18},
            {4, 17}, {-13, 0}, {12, 1}}},
      {10, {{-1, 77}, {1, 64}, {2, 33}, {-5, 42}, {12, 48}, {-16, 45}, {5, 39}, {-7, 18},
            {6, 17}, {-13, 0}, {12, 1}}},
  };
  for (size_t I = 0; I < Expected.size(); ++I) {
    // ExpectPose reports only the point number, so the trace supplies the position a failure
    // belongs to.
    SCOPED_TRACE("PunchLeft position " + std::to_string(I));
    ExpectPose(Punch->Positions[I], Expected[I].first, Expected[I].second);
  }
}

// Only the last point differs from the first BasicPos position: (12, 1) here against (12, 0)
// there. PunchLeft ends in exactly this pose, so an edit to one of them has to be carried into the
// other.
TEST(PhaseLibBuiltIn, NewPositionPoseIsBasicPosWithTheRightFootRaised) {
  const Pose Expected = {{-1, 77}, {1, 64},  {2, 33}, {-5, 42}, {12, 48}, {-16, 45},
                         {5, 39},  {-7, 18}, {6, 17}, {-13, 0}, {12, 1}};
  for (int32_t K = 0; K < PointCount; ++K) {
    EXPECT_EQ(NewPositionPose[K], Expected[static_cast<size_t>(K)]) << "point " << K;
  }
}

// Case, a trailing blank and a shortened name each lead to null, and so does an empty name. The
// comparisons with Items check that Find hands out the library's own phase object, not just one
// with equal content.
TEST(PhaseLibFind, MatchesWholeNamesExactly) {
  TPhaseLib Lib;
  EXPECT_EQ(Lib.Find("BasicPos"), Lib.Items(0));
  EXPECT_EQ(Lib.Find("LooserLie"), Lib.Items(28));
  EXPECT_EQ(Lib.Find("basicpos"), nullptr);
  EXPECT_EQ(Lib.Find("BasicPos "), nullptr);
  EXPECT_EQ(Lib.Find("Basic"), nullptr);
  EXPECT_EQ(Lib.Find(""), nullptr);
  EXPECT_TRUE(Lib.Exists("kick"));
  EXPECT_FALSE(Lib.Exists("Kick"));
  EXPECT_FALSE(Lib.Exists("Unknown"));
}

// The new phase takes the next index, 29 after the built-in 0 to 28. Its positions start as copies
// of NewPositionPose with the time passed in, so a phase can be drawn before anyone has edited it.
TEST(PhaseLibAddPhase, AppendsAPhaseOfNewPositionPoses) {
  TPhaseLib Lib;
  PPhase First = Lib.Items(0);
  Lib.AddPhase("Unknown", 10, 200);
  ASSERT_EQ(Lib.Count(), 30);
  PPhase P = Lib.Items(29);
  EXPECT_EQ(P->Name, "Unknown");
  ASSERT_EQ(P->Number, 10);
  ASSERT_EQ(P->Positions.size(), 10u);
  for (const TPhasePosition& Pos : P->Positions) {
    EXPECT_EQ(Pos.Time, 200);
    for (int32_t K = 0; K < PointCount; ++K) EXPECT_EQ(Pos.Points[K], NewPositionPose[K]);
  }
  EXPECT_EQ(Lib.Find("Unknown"), P);
  EXPECT_TRUE(Lib.Exists("Unknown"));
  // Adding never moves the phases figures already hold.
  EXPECT_EQ(Lib.Items(0), First);
}

// Names are not kept unique. Find returns the phase with the lower index, so the later one can be
// reached only through Items, yet SaveText writes both.
TEST(PhaseLibAddPhase, DuplicateNameIsAddedButOnlyTheEarlierIsFound) {
  TPhaseLib Lib;
  Lib.AddPhase("BasicPos", 2, 50);
  ASSERT_EQ(Lib.Count(), 30);
  EXPECT_EQ(Lib.Find("BasicPos"), Lib.Items(0));

  const std::vector<std::string> Lines = SplitLines(Lib.SaveText());
  int32_t Headers = 0;
  // The comparison adds 1 for a matching line and 0 otherwise.
  for (const std::string& L : Lines) Headers += L == "name=BasicPos";
  EXPECT_EQ(Headers, 2);
  // The copy is the last phase of the file: header, name, count, comment, 2 positions, blank.
  ASSERT_EQ(Lines.size(), 292u + 7u);
  EXPECT_EQ(Lines[292 + 1], "name=BasicPos");
  EXPECT_EQ(Lines[292 + 2], "number=2");
}

// The cut happens when the phase is stored, and Find does not cut its argument. A caller that
// keeps the full 30 characters therefore no longer finds its phase; it has to ask for the first
// 24.
TEST(PhaseLibAddPhase, LongNameIsStoredCutToTwentyFourCharacters) {
  TPhaseLib Lib;
  const std::string Long = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 30 characters
  Lib.AddPhase(Long, 1, 100);
  EXPECT_EQ(Lib.Items(29)->Name, Long.substr(0, 24));
  EXPECT_EQ(Lib.Find(Long), nullptr);
  EXPECT_EQ(Lib.Find(Long.substr(0, 24)), Lib.Items(29));
}

// What Save must write for the built-in text: each position line gains one
// trailing blank, each empty separator line becomes one blank, all end in CR LF.
std::string ExpectedSaveOfPhaseText() {
  std::string Out;
  for (int32_t I = 0; I < PhaseTextLines; ++I) {
    std::string L = PhaseText[I];
    // rfind with position 0 tests for a prefix only. An empty separator line becomes a single
    // blank here, which is how the saved text marks the end of a phase.
    if (L.rfind("time=", 0) == 0 || L.empty()) L += ' ';
    Out += L + "\r\n";
  }
  return Out;
}

// The line total follows from the format: 29 phases with header, name, count, comment and blank
// make 145 lines, and 147 positions bring it to 292.
TEST(PhaseLibSave, BuiltInTextRoundTripsByteForByte) {
  TPhaseLib Lib;
  const std::string Saved = Lib.SaveText();
  EXPECT_EQ(Saved, ExpectedSaveOfPhaseText());

  const std::vector<std::string> Lines = SplitLines(Saved);
  ASSERT_EQ(Lines.size(), 292u);
  int32_t PositionLines = 0;
  int32_t Blanks = 0;
  for (const std::string& L : Lines) {
    if (L.rfind("time=", 0) == 0) {
      ++PositionLines;
      // The width is 5 for "time=", 4 for the number and 5 for " pos=", then eleven points of 11
      // characters, ten commas and the trailing blank: 14 + 121 + 10 + 1 = 146.
      EXPECT_EQ(L.size(), 146u) << L;
      EXPECT_EQ(L.back(), ' ');
    }
    Blanks += L == " ";
  }
  EXPECT_EQ(PositionLines, 147);
  EXPECT_EQ(Blanks, 29);
  EXPECT_EQ(Lines[3], Comment);
  EXPECT_EQ(Comment.size(), 144u);
}

// Reading back must restore names, counts and positions, and saving the result must give the same
// bytes again. The second check would also catch a difference that the field comparisons do not
// look at.
TEST(PhaseLibSave, ParserReadsTheWritersOutputBack) {
  TPhaseLib Lib;
  Lib.AddPhase("Extra", 2, 2000);
  // Both values are wider than the writer's four columns, so the parser has to go by the
  // punctuation and not by fixed places. Writing through Items changes the phase inside the
  // library, and SaveText picks the change up.
  Lib.Items(29)->Positions[1].Points[ptHead] = {-1000, 12345};
  const std::string Saved = Lib.SaveText();

  TPhaseLib Again;
  Parse(Again, SplitLines(Saved));
  ASSERT_EQ(Again.Count(), Lib.Count());
  for (int32_t I = 0; I < Lib.Count(); ++I) {
    EXPECT_EQ(Again.Items(I)->Name, Lib.Items(I)->Name);
    EXPECT_EQ(Again.Items(I)->Number, Lib.Items(I)->Number);
    EXPECT_EQ(Again.Items(I)->Positions, Lib.Items(I)->Positions) << Lib.Items(I)->Name;
  }
  EXPECT_EQ(Again.SaveText(), Saved);
}

// Four columns are a minimum width, not a limit. 2000 just fills them and leaves the line at 146
// characters; -1000 needs five, so its line grows to 147 and no digit is lost.
TEST(PhaseLibSave, NumbersTakeFourColumnsOrAsManyAsTheyNeed) {
  TPhaseLib Lib;
  Lib.Clear();
  Lib.AddPhase("Wide", 3, 10);
  Lib.Items(0)->Positions[1].Time = 2000;
  Lib.Items(0)->Positions[2].Points[ptHead] = {-1000, 5};

  const std::vector<std::string> Lines = SplitLines(Lib.SaveText());
  ASSERT_EQ(Lines.size(), 8u);
  EXPECT_EQ(Lines[0], "[phase]");
  EXPECT_EQ(Lines[1], "name=Wide");
  EXPECT_EQ(Lines[2], "number=3");
  EXPECT_EQ(Lines[3], Comment);
  // The ten points after the head, as AddPhase took them from NewPositionPose, with the trailing
  // blank of a position line.
  const std::string Rest =
      ",(   1,  64),(   2,  33),(  -5,  42),(  12,  48),( -16,  45),(   5,  39),(  -7,  18),"
      "(   6,  17),( -13,   0),(  12,   1) ";
  EXPECT_EQ(Lines[4], "time=  10 pos=(  -1,  77)" + Rest);
  EXPECT_EQ(Lines[5], "time=2000 pos=(  -1,  77)" + Rest);
  EXPECT_EQ(Lines[6], "time=  10 pos=(-1000,   5)" + Rest);
  EXPECT_EQ(Lines[6].size(), 147u);
  EXPECT_EQ(Lines[7], " ");
}

// Such a name does not survive a round trip: the writer puts it out unchanged, while the parser
// keeps only the text up to the first blank after the name has begun.
TEST(PhaseLibSave, NameWithABlankIsWrittenWholeButParsedToItsFirstWord) {
  TPhaseLib Lib;
  Lib.Clear();
  Lib.AddPhase("Two words", 1, 100);
  const std::vector<std::string> Lines = SplitLines(Lib.SaveText());
  ASSERT_GE(Lines.size(), 2u);
  EXPECT_EQ(Lines[1], "name=Two words");

  TPhaseLib Again;
  Parse(Again, Lines);
  ASSERT_EQ(Again.Count(), 1);
  EXPECT_EQ(Again.Items(0)->Name, "Two");
}

// With no phases there is not even a header or a blank line.
TEST(PhaseLibSave, EmptyLibraryWritesNothing) {
  TPhaseLib Lib;
  Lib.Clear();
  EXPECT_EQ(Lib.SaveText(), "");
}

// Runs each test in a fresh temporary directory and returns to where it was.
class PhaseLibFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The working directory belongs to the whole process, so it is noted before the change and
    // restored in TearDown; otherwise later tests would run in a deleted directory.
    Previous = std::filesystem::current_path();
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char Template[] = "/tmp/zembrat_phases_XXXXXX";
    ASSERT_NE(mkdtemp(Template), nullptr);
    Dir = Template;
    std::filesystem::current_path(Dir);
  }
  void TearDown() override {
    // The directory is left before it is deleted.
    std::filesystem::current_path(Previous);
    std::filesystem::remove_all(Dir);
  }
  static std::string ReadFile(const std::string& Name) {
    // Binary mode keeps the CR LF pairs as they are in the file. A file that cannot be opened
    // reads as an empty string, which then fails the comparison.
    std::ifstream In(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  }
  std::filesystem::path Previous;
  std::filesystem::path Dir;
};

TEST_F(PhaseLibFileTest, SaveWritesPhasesPosInTheCurrentDirectory) {
  TPhaseLib Lib;
  Lib.Save();
  EXPECT_EQ(ReadFile("phases.pos"), ExpectedSaveOfPhaseText());
  EXPECT_EQ(Lib.Count(), 29);
}

TEST_F(PhaseLibFileTest, SaveReplacesALongerExistingFile) {
  {
    // The inner block closes this stream before Save runs, so the old 100000 bytes are really on
    // disk. The saved text is far shorter, and a file that was not truncated would show the
    // remaining x characters.
    std::ofstream Old("phases.pos", std::ios::binary);
    Old << std::string(100000, 'x');
  }
  TPhaseLib Lib;
  Lib.Save();
  EXPECT_EQ(ReadFile("phases.pos"), Lib.SaveText());
}

TEST_F(PhaseLibFileTest, SaveThatCannotCreateTheFileFailsSilently) {
  // A directory of the same name blocks creating the file whatever rights the user has, so the
  // test does not depend on permissions.
  std::filesystem::create_directory("phases.pos");
  TPhaseLib Lib;
  const std::string Before = Lib.SaveText();
  EXPECT_NO_THROW(Lib.Save());
  EXPECT_TRUE(std::filesystem::is_directory("phases.pos"));
  EXPECT_EQ(Lib.SaveText(), Before);

  // A later save to a good place still works.
  std::filesystem::remove("phases.pos");
  Lib.Save();
  EXPECT_EQ(ReadFile("phases.pos"), Before);
}

// A capital letter, a leading blank or a trailing blank each disqualify a header. The name, count
// and comment lines below such a line are then passed over like other stray text until an exact
// [phase] appears.
TEST(PhaseLibParse, SkipsEveryLineThatIsNotExactlyThePhaseHeader) {
  TPhaseLib Lib;
  Parse(Lib, {"[Phase]", "name=Capital", "number=0", Comment, "", " [phase]", "name=Indented",
              "number=0", Comment, "[phase] ", "garbage", "", "[phase]", "name=Real",
              "number=1", Comment, PositionLine("5"), ""});
  ASSERT_EQ(Lib.Count(), 1);
  EXPECT_EQ(Lib.Items(0)->Name, "Real");
  EXPECT_EQ(Lib.Items(0)->Number, 1);
}

// Unknown keys, empty lines and a line without a key are passed over inside the header. The second
// number line replaces 5 by 1, so one position line is enough, and the name skips its leading
// blanks and stops at the next one, giving "Second".
TEST(PhaseLibParse, HeaderKeysComeInAnyOrderAndTheLastValueWins) {
  TPhaseLib Lib;
  Parse(Lib, {"[phase]", "number=5", "colour=red", "", "=x", "name=First", "number=1",
              "name=  Second  third", Comment, PositionLine("7")});
  ASSERT_EQ(Lib.Count(), 1);
  EXPECT_EQ(Lib.Items(0)->Name, "Second");
  EXPECT_EQ(Lib.Items(0)->Number, 1);
  EXPECT_EQ(Lib.Items(0)->Positions[0].Time, 7);
}

// The position line begins with t= and is still read, so the word before the equals sign does not
// matter there. The checks on the first and the last point show that none was skipped or shifted.
TEST(PhaseLibParse, ReadsNumbersOfAnyWidthAndCutsLongNames) {
  TPhaseLib Lib;
  Parse(Lib, {"[phase]", "name=ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "number=1", "; any comment",
              "t=123456 pos=(-1000,2),(1,2),(1,2),(1,2),(1,2),(1,2),(1,2),(1,2),(1,2),(1,2),(3,-4)"});
  ASSERT_EQ(Lib.Count(), 1);
  PPhase P = Lib.Items(0);
  EXPECT_EQ(P->Name, "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_EQ(P->Positions[0].Time, 123456);
  EXPECT_EQ(P->Positions[0].Points[ptHead], (TPoint{-1000, 2}));
  EXPECT_EQ(P->Positions[0].Points[ptRFoot], (TPoint{3, -4}));
}

// A text that is out of format but raises nothing, with what the library must hold afterwards.
struct BrokenText {
  const char* What;
  std::vector<std::string> Lines;
  std::vector<std::pair<std::string, int32_t>> Kept;  // name and count of each phase kept
};

// The comment line decides what survives. A phase whose header never reaches one is dropped; after
// it, the phase is kept with as many positions as the text supplies, even none. Without a comment,
// the next [phase] is read as part of the same header, so name=B replaces name=A and one phase B
// remains. The count of 2000000000 demands that storage grows with the lines present, not with the
// number declared.
TEST(PhaseLibParse, TextsOutOfFormatAreReadAsFarAsTheyGo) {
  const std::vector<BrokenText> Cases = {
      {"ends after the header line", {"[phase]"}, {}},
      {"ends inside the header", {"[phase]", "name=A", "number=2"}, {}},
      {"ends right after the comment", {"[phase]", "name=A", "number=2", Comment}, {{"A", 0}}},
      {"ends inside the positions",
       {"[phase]", "name=A", "number=3", Comment, PositionLine("1")},
       {{"A", 1}}},
      {"header without comment runs into the next phase",
       {"[phase]", "name=A", "number=1", PositionLine("1"), "", "[phase]", "name=B", "number=1",
        Comment, PositionLine("2"), ""},
       {{"B", 1}}},
      {"header without comment runs into the end",
       {"[phase]", "name=A", "number=1", "[phase]", "name=B", "number=1", PositionLine("2")},
       {}},
      {"negative count",
       {"[phase]", "name=A", "number=-5", Comment, "", "[phase]", "name=B", "number=1", Comment,
        PositionLine("2")},
       {{"A", 0}, {"B", 1}}},
      {"huge count", {"[phase]", "name=A", "number=2000000000", Comment, PositionLine("1")},
       {{"A", 1}}},
      {"no number line", {"[phase]", "name=A", Comment, "", "[phase]", "name=B", "number=0",
                          Comment},
       {{"A", 0}, {"B", 0}}},
  };
  for (const BrokenText& C : Cases) {
    SCOPED_TRACE(C.What);
    TPhaseLib Lib;
    ASSERT_NO_THROW(Parse(Lib, C.Lines));
    // Asserted before the loop, which indexes the library by the expected phases.
    ASSERT_EQ(Lib.Count(), static_cast<int32_t>(C.Kept.size()));
    for (size_t I = 0; I < C.Kept.size(); ++I) {
      EXPECT_EQ(Lib.Items(static_cast<int32_t>(I))->Name, C.Kept[I].first);
      EXPECT_EQ(Lib.Items(static_cast<int32_t>(I))->Number, C.Kept[I].second);
    }
    ExpectPhaseInvariant(Lib);
  }
}

// A number that cannot be read stops the load, unlike a text that merely ends early. An empty
// value counts as malformed, so "number=" raises, whereas a missing number line means a count of
// 0.
TEST(PhaseLibParse, MalformedNumberRaisesConvertErrorNamingTheText) {
  struct Case {
    const char* What;
    std::vector<std::string> Lines;
    std::string Offending;
  };
  // The third point is not there, so its first number is read as empty text, and the message
  // quotes nothing between its quotation marks.
  std::string ShortLine = "time=5 pos=(1,2),(1,2)";  // two points of eleven
  const std::vector<Case> Cases = {
      {"letters in a time", {"[phase]", "number=1", Comment, PositionLine("abc")}, "abc"},
      {"digits then letters", {"[phase]", "number=1", Comment, PositionLine("12x")}, "12x"},
      {"bad coordinate", {"[phase]", "number=1", Comment, PositionLine("5", "1.5")}, "1.5"},
      {"bad count", {"[phase]", "number=three", Comment}, "three"},
      {"empty count", {"[phase]", "number=", Comment}, ""},
      {"too few points", {"[phase]", "number=1", Comment, ShortLine}, ""},
      // The parser reads the counted lines without looking for the next header.
      {"count larger than the phase",
       {"[phase]", "name=A", "number=2", Comment, PositionLine("1"), "[phase]", "name=B"},
       ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    TPhaseLib Lib;
    try {
      Parse(Lib, C.Lines);
      // Reached only when Parse returned normally, which would mean the bad number was accepted.
      ADD_FAILURE() << "no EConvertError";
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), "'" + C.Offending + "' is not a valid integer value");
    }
  }
}

// A phase joins the library only once its lines are read. The bad time leaves no half-filled
// second phase, and the load does not take back the first.
TEST(PhaseLibParse, PhasesBeforeAMalformedOneStayInTheLibrary) {
  TPhaseLib Lib;
  EXPECT_THROW(Parse(Lib, {"[phase]", "name=Good", "number=1", Comment, PositionLine("1"), "",
                           "[phase]", "name=Bad", "number=1", Comment, PositionLine("x")}),
               EConvertError);
  ASSERT_EQ(Lib.Count(), 1);
  EXPECT_EQ(Lib.Items(0)->Name, "Good");
}

// LoadDefaults is called on an emptied library here, and the count of 29 together with the missing
// "Extra" shows that nothing added earlier comes back.
TEST(PhaseLibClear, EmptiesTheLibraryAndDefaultsRebuildIt) {
  TPhaseLib Lib;
  Lib.AddPhase("Extra", 1, 1);
  Lib.Clear();
  EXPECT_EQ(Lib.Count(), 0);
  EXPECT_EQ(Lib.Find("BasicPos"), nullptr);
  Lib.LoadDefaults();
  EXPECT_EQ(Lib.Count(), 29);
  EXPECT_FALSE(Lib.Exists("Extra"));
}

}  // namespace

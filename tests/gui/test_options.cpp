// The options dialog on real widgets: the key grids under Qt Test input, the
// settings file byte for byte, and the dialog's buttons.
#include "shell/options.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../core/file_faults.h"
#include "fighter/fighter.h"
#include "captions.h"
#include "shared/common.h"
#include "shared/phases.h"

namespace {

// Each test works in a temporary folder made the current one, because the dialog finds
// "options.dat" by its bare name. Constructing the dialog loads that file, or takes the defaults
// and may write them. The loaded values go to the grids, colours and track bars and on to the
// global key tables and figures. Edits stay in the controls until "Apply" saves them and loads the
// file again, while "Cancel" just loads it again. The tests change controls, press a button and
// then compare the file's bytes, the controls and the globals. A key cell showing the text below
// takes the next key pressed in it.
const std::string Waiting = "Press a key";

// The file a first start writes.
const QByteArray DefaultFile = QByteArray::fromHex(
    "2500270028002600410053002000440046000100010001000100010001000100010001000100"
    "4F005000DB00DD004B004C004D00BA00DE000100010001000100010001000100010001000100"
    "00800000"
    "0000FF00"
    "01000000"
    "01000000"
    "00000000"
    "00000000");

// The fields of "options.dat", to build files for the tests.
struct OptionsRecord {
  // The first code is 'Z' where the program's default is 37, and the ninth code of player 2 is 'Q'
  // where the default is 222. A test can thus tell a value read from the file from a default. The
  // trailing ones are what an empty cell is saved as.
  uint16_t Keys1[19] = {'Z', 39, 40, 38, 65, 83, 32, 68, 70, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  uint16_t Keys2[19] = {79, 80, 219, 221, 75, 76, 77, 186, 'Q', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // Colours, types and skills also differ from a first start, which shows 0x008000 and 0xFF0000,
  // two computer players and both bars at 0.
  int32_t Color1 = 0x0000FF;
  int32_t Color2 = 0x00FFFF;
  int32_t Type1 = 0;
  int32_t Type2 = 1;
  int32_t Skill1 = 1;
  int32_t Skill2 = 2;

  // Written field by field with the low byte first, so the result depends neither on the host's
  // byte order nor on struct padding. The 38 key words take 76 bytes and the six longs 24, 100 in
  // all. Keys2 starts at byte 38, Color1 at 76, Type1 at 84, Skill1 at 92 and Skill2 at 96.
  QByteArray Bytes() const {
    QByteArray B;
    auto Word = [&](uint16_t W) {
      B.append(static_cast<char>(W & 0xFF));
      B.append(static_cast<char>(W >> 8));
    };
    auto Long = [&](int32_t L) {
      // The cast to unsigned makes the shift well defined for negative values: -1 becomes four
      // bytes of FF.
      for (int S = 0; S < 32; S += 8) B.append(static_cast<char>((static_cast<uint32_t>(L) >> S) & 0xFF));
    };
    for (uint16_t K : Keys1) Word(K);
    for (uint16_t K : Keys2) Word(K);
    for (int32_t L : {Color1, Color2, Type1, Type2, Skill1, Skill2}) Long(L);
    return B;
  }
};

// Key codes by value: the bindings are packed, so no reference may bind to them.
uint16_t KeyOf(const TKeyTable& Table, int I) { return Table[I].Key; }

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with a
// full record fails in either case.
QByteArray ReadAll(const QString& Name) {
  QFile F(Name);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The ASSERTs leave this helper and not the calling test, which goes on after the failure has been
// recorded.
void WriteAll(const QString& Name, const QByteArray& Data) {
  QFile F(Name);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(F.write(Data), Data.size());
}

// Sets up what the dialog needs around it: a folder of its own, a phase library, two figures and
// cleared key tables. The dialog itself is not made here, so a test can first prepare the file
// that the constructor will load.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    OldDir = QDir::currentPath();
    // This has to come before any dialog is made, or the load would look for "options.dat" in the
    // folder the tests were started from and might write there.
    QDir::setCurrent(Dir.path());
    // A main window made by an earlier test leaves its library behind, as the
    // program does at exit; this fixture takes it over.
    delete PhaseLib;
    PhaseLib = new TPhaseLib();
    // A load sets the type and skill of both figures, so they must exist before Create.
    Fighter1 = new TFighter(1, 265, 243, -1);
    Fighter2 = new TFighter(2, 335, 243, 1);
    // With the tables zeroed, a code found after a load was put there by that load, and an index
    // left alone still reads 0.
    Player1Keys = {};
    Player2Keys = {};
  }

  // The dialog is deleted before the figures and the library it works with.
  void TearDown() override {
    delete Form;
    delete Fighter1;
    delete Fighter2;
    Fighter1 = Fighter2 = nullptr;
    delete PhaseLib;
    PhaseLib = nullptr;
    // The name is relative, so this has to happen before the folder is changed back. It undoes the
    // read-only mode some tests leave on the file.
    QFile::setPermissions(QStringLiteral("options.dat"), QFile::ReadOwner | QFile::WriteOwner);
    // The folder is left before Dir, a member destroyed after TearDown, removes it.
    QDir::setCurrent(OldDir);
  }

  // A second call throws the old dialog away and loads the file anew, as a restart of the program
  // would.
  TForm3* Create() {
    delete Form;
    Form = new TForm3;
    return Form;
  }

  // Shown and active, so clicks focus the grids as they do for a user.
  TForm3* Show() {
    Create();
    Form->show();
    Form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form));
    return Form;
  }

  // Row 0 is the header and key rows count from 1. The rectangle is taken in the coordinates of
  // the viewport, so the click has to go there and not to the grid itself.
  static void Click(TStringGrid* G, int C, int R) {
    QTest::mouseClick(G->viewport(), Qt::LeftButton, {}, G->CellRect(C, R).center());
  }

  // What the window system delivers for a double-click: press, release,
  // the double-click, release.
  static void DblClick(TStringGrid* G, int C, int R) {
    // The header is a widget of its own with its own viewport, so events for row 0 sent to the
    // grid's viewport would land on a cell instead.
    QWidget* W = R == 0 ? G->horizontalHeader()->viewport() : G->viewport();
    const QPoint P = G->CellRect(C, R).center();
    QTest::mousePress(W, Qt::LeftButton, {}, P);
    QTest::mouseRelease(W, Qt::LeftButton, {}, P);
    QTest::mouseDClick(W, Qt::LeftButton, {}, P);
    QTest::mouseRelease(W, Qt::LeftButton, {}, P);
  }

  QTemporaryDir Dir;
  QString OldDir;
  TForm3* Form = nullptr;
};

const QString FileName = QStringLiteral("options.dat");
// Owner, group and other: the "user" bits depend on who runs the test.
const QFile::Permissions ModeBits = QFile::Permissions(0x7077);

TEST_F(OptionsTest, EveryCaptionOfBothPagesShowsWholeInTheFaceShown) {
  Show();
  for (const std::string& C : CutCaptions(Form)) ADD_FAILURE() << C;
}

// Each label stands at its own left and top and grows to the right in a wider
// face, as an auto-sized label does.
TEST_F(OptionsTest, LabelsKeepTheirLeftAndTopAndGrowToTheRight) {
  Show();
  // Positions are relative to each label's parent, which is why pairs of labels can share the same
  // one.
  const struct {
    QLabel* L;
    QPoint Place;
  } Cases[] = {
      {Form->Label2, {268, 76}}, {Form->Label1, {268, 76}}, {Form->Label3, {38, 24}},
      {Form->Label7, {38, 24}},  {Form->Label4, {41, 80}},  {Form->Label8, {41, 80}},
      {Form->Label5, {50, 49}},  {Form->Label6, {50, 49}},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(C.L->pos(), C.Place) << C.L->text().toStdString();
    // Being exactly as large as its size hint is what shows that the label sizes itself to its
    // text.
    EXPECT_EQ(C.L->size(), C.L->sizeHint()) << C.L->text().toStdString();
    EXPECT_TRUE(C.L->alignment() & Qt::AlignLeft) << C.L->text().toStdString();
  }
}

TEST_F(OptionsTest, FirstStartShowsAndWritesTheDefaults) {
  Create();
  // Both sides are turned into spaced hex so that a failure prints the differing bytes readably.
  EXPECT_EQ(ReadAll(FileName).toHex(' '), DefaultFile.toHex(' '));

  EXPECT_EQ(Form->KeyList1->Cells(1, 1), "Left arrow");
  EXPECT_EQ(Form->KeyList1->Cells(1, 9), "F");
  EXPECT_EQ(Form->KeyList2->Cells(1, 3), "[");
  EXPECT_EQ(Form->KeyList2->Cells(1, 9), "\"");
  EXPECT_EQ(Form->KeyList1->Cells(1, 10), "");
  // Colours are held with red in the low byte, so 0x008000 is green and 0xFF0000 is blue.
  EXPECT_EQ(Form->p1_color->BrushColor(), 0x008000u);
  EXPECT_EQ(Form->p2_color->BrushColor(), 0xFF0000u);
  for (TRadioGroup* T : {Form->Player1_type, Form->Player2_type}) EXPECT_EQ(T->ItemIndex(), 1);
  for (QGroupBox* B : {Form->SkillBox1, Form->SkillBox2}) EXPECT_FALSE(B->isHidden());
  for (QSlider* S : {Form->SkillBar1, Form->SkillBar2}) EXPECT_EQ(S->value(), 0);
  // The figures play at skill 3 although both bars stand at 0. The two agree only after the saved
  // file has been loaded, as the end of this test shows.
  for (TFighter* F : {Fighter1, Fighter2}) {
    EXPECT_TRUE(F->Computer);
    EXPECT_EQ(F->Skill, 3);
  }
  EXPECT_EQ(KeyOf(Player1Keys, kiCrouch), 40);
  EXPECT_EQ(KeyOf(Player2Keys, kiCickLeftUp), 222);
  // The defaults name nine keys for each player, so entries from index 9 on are still the zero set
  // by the fixture.
  EXPECT_EQ(KeyOf(Player1Keys, 9), 0);
  EXPECT_EQ(KeyOf(Player2Keys, 18), 0);

  // The defaults' track bars were saved, so the next load plays at skill 0,
  // and the unbound rows come back as the empty cell's 1.
  Form->Button2Click();
  EXPECT_EQ(Fighter1->Skill, 0);
  EXPECT_EQ(Fighter2->Skill, 0);
  EXPECT_EQ(KeyOf(Player1Keys, 9), 1);
  EXPECT_EQ(KeyOf(Player2Keys, 18), 1);
  // The file holds 19 codes a player, so index 19 is beyond what a load fills and keeps its 0.
  EXPECT_EQ(KeyOf(Player1Keys, 19), 0);
}

TEST_F(OptionsTest, LoadTakesWhatTheFileHoldsAndDefaultsForWhatItLacks) {
  enum TKind { Missing, Directory, File, ReadOnly };
  struct TCase {
    const char* Name;
    TKind Kind;
    int Length;  // bytes of the record written; above 100 adds junk after it
    // Applied to the record before it is cut to Length; null leaves the record as it is.
    std::function<void(OptionsRecord&)> Change;
    std::string Key1Name;
    uint16_t Key1Code;
    std::string P2CickUpName;
    uint16_t P2CickUpCode;
    TColor Color1;
    int32_t Type1Index;
    bool Box1Shown;
    bool Computer1;
    int32_t Bar1;
    int32_t Skill1;
    int32_t Skill2;
  };
  // A field counts as present only if all its bytes are there. At 50 bytes Keys1 is whole, but the
  // ninth code of Keys2, at bytes 54 and 55, is missing and falls back to 222. At 99 bytes Skill2
  // lacks its last byte and becomes 3, while all before it is kept. Values out of range are not
  // errors: type 5 selects button 1, type -1 selects none and plays as human, and skill 7 puts the
  // bar at 3 while the figure gets 7. Code 300 shows no name but is kept in the table.
  const TCase Cases[] = {
      {"missing file", Missing, 0, nullptr, "Left arrow", 37, "\"", 222, 0x008000, 1, true, true, 0, 3, 3},
      {"directory", Directory, 0, nullptr, "Left arrow", 37, "\"", 222, 0x008000, 1, true, true, 0, 3, 3},
      {"read-only file", ReadOnly, 100, nullptr, "Z", 'Z', "Q", 'Q', 0x0000FF, 0, false, false, 1, 1, 2},
      {"0 bytes", File, 0, nullptr, "Left arrow", 37, "\"", 222, 0x008000, 1, true, true, 0, 3, 3},
      {"50 bytes", File, 50, nullptr, "Z", 'Z', "\"", 222, 0x008000, 1, true, true, 0, 3, 3},
      {"99 bytes", File, 99, nullptr, "Z", 'Z', "Q", 'Q', 0x0000FF, 0, false, false, 1, 1, 3},
      {"100 bytes", File, 100, nullptr, "Z", 'Z', "Q", 'Q', 0x0000FF, 0, false, false, 1, 1, 2},
      {"150 bytes", File, 150, nullptr, "Z", 'Z', "Q", 'Q', 0x0000FF, 0, false, false, 1, 1, 2},
      {"code 0", File, 100, [](OptionsRecord& R) { R.Keys1[0] = 0; }, "", 0, "Q", 'Q', 0x0000FF, 0, false, false, 1, 1, 2},
      {"code 1", File, 100, [](OptionsRecord& R) { R.Keys1[0] = 1; }, "", 1, "Q", 'Q', 0x0000FF, 0, false, false, 1, 1, 2},
      {"code 106", File, 100, [](OptionsRecord& R) { R.Keys1[0] = 106; }, "", 106, "Q", 'Q', 0x0000FF, 0, false, false, 1, 1, 2},
      {"code 300", File, 100, [](OptionsRecord& R) { R.Keys1[0] = 300; }, "", 300, "Q", 'Q', 0x0000FF, 0, false, false, 1, 1, 2},
      {"type -1", File, 100, [](OptionsRecord& R) { R.Type1 = -1; }, "Z", 'Z', "Q", 'Q', 0x0000FF, -1, false, false, 1, 1, 2},
      {"type 5", File, 100, [](OptionsRecord& R) { R.Type1 = 5; }, "Z", 'Z', "Q", 'Q', 0x0000FF, 1, true, true, 1, 1, 2},
      {"type 1 skill 2", File, 100, [](OptionsRecord& R) { R.Type1 = 1; R.Skill1 = 2; }, "Z", 'Z', "Q", 'Q', 0x0000FF, 1, true, true, 2, 2, 2},
      {"skill 7", File, 100, [](OptionsRecord& R) { R.Skill1 = 7; }, "Z", 'Z', "Q", 'Q', 0x0000FF, 0, false, false, 3, 7, 2},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The previous case left its own folder current, so the next one has to be made from the top
    // folder again and not nested inside it.
    QDir::setCurrent(Dir.path());
    QDir().mkdir(QString::fromLatin1(C.Name));
    QDir::setCurrent(Dir.filePath(QString::fromLatin1(C.Name)));

    OptionsRecord R;
    if (C.Change) C.Change(R);
    // Asking for 150 bytes of a 100-byte record gives just the 100, and the next line adds the 50
    // bytes of junk.
    QByteArray Bytes = R.Bytes().left(C.Length);
    if (C.Length > 100) Bytes.append(QByteArray(C.Length - 100, '\x07'));
    if (C.Kind == Directory) QDir().mkdir(FileName);
    if (C.Kind == File || C.Kind == ReadOnly) WriteAll(FileName, Bytes);
    // The mode is changed after writing, since WriteAll needs to open the file for writing.
    if (C.Kind == ReadOnly) QFile::setPermissions(FileName, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    Player1Keys = {};
    Player2Keys = {};
    // A key may be held down while options are loaded. The flags are set here and checked below to
    // show that a load replaces the codes and leaves Pressed alone.
    Player1Keys[0].Pressed = true;
    Player2Keys[8].Pressed = true;
    Create();

    EXPECT_EQ(Form->KeyList1->Cells(1, 1), C.Key1Name);
    EXPECT_EQ(KeyOf(Player1Keys, 0), C.Key1Code);
    EXPECT_EQ(Form->KeyList2->Cells(1, 9), C.P2CickUpName);
    EXPECT_EQ(KeyOf(Player2Keys, 8), C.P2CickUpCode);
    EXPECT_TRUE(Player1Keys[0].Pressed);
    EXPECT_TRUE(Player2Keys[8].Pressed);
    EXPECT_EQ(Form->p1_color->BrushColor(), C.Color1);
    EXPECT_EQ(Form->Player1_type->ItemIndex(), C.Type1Index);
    EXPECT_EQ(!Form->SkillBox1->isHidden(), C.Box1Shown);
    EXPECT_EQ(Fighter1->Computer, C.Computer1);
    EXPECT_EQ(Form->SkillBar1->value(), C.Bar1);
    EXPECT_EQ(Fighter1->Skill, C.Skill1);
    EXPECT_EQ(Fighter2->Skill, C.Skill2);

    // A load writes only where it found nothing it could read.
    const QFileInfo Info(FileName);
    if (C.Kind == Missing) {
      EXPECT_EQ(ReadAll(FileName), DefaultFile);
    } else if (C.Kind == Directory) {
      EXPECT_TRUE(Info.isDir());
    } else {
      // Short and overlong files stay as they were; a load does not fill them up or trim them.
      EXPECT_EQ(ReadAll(FileName), Bytes);
    }
    QFile::setPermissions(FileName, QFile::ReadOwner | QFile::WriteOwner);
  }
}

TEST_F(OptionsTest, ApplyThatCannotWriteLeavesTheFileAndShowsItsSettings) {
  const QByteArray Saved = OptionsRecord().Bytes();
  WriteAll(FileName, Saved);
  const QFile::Permissions ReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
  QFile::setPermissions(FileName, ReadOnly);
  Create();
  Form->KeyList1->SetCells(1, 1, "Y");
  Form->p1_color->SetBrushColor(0x123456);
  Form->Player1_type->SetItemIndex(1);

  // Apply tries to save and then loads whatever the file holds. As the save fails, the three edits
  // above are replaced by the old "Z", red and human.
  Form->Button1Click();
  EXPECT_EQ(ReadAll(FileName), Saved);
  // The mask drops the "user" bits, which Qt reports for whoever runs the test, and leaves owner,
  // group and other.
  EXPECT_EQ(QFileInfo(FileName).permissions() & ModeBits, ReadOnly);
  EXPECT_EQ(Form->KeyList1->Cells(1, 1), "Z");
  EXPECT_EQ(Form->p1_color->BrushColor(), 0x0000FFu);
  EXPECT_EQ(Form->Player1_type->ItemIndex(), 0);
  EXPECT_FALSE(Fighter1->Computer);
}

// "Apply" whose save the file system cannot take whole: the old file stays
// byte for byte, nothing is left beside it, and the reload shows what the
// file still holds (Saved's player 1: "Z", red, human).
void ApplyChangesAndExpectTheFileKept(TForm3* Form, const QByteArray& Saved,
                                      const QStringList& Others = {}) {
  // Three edits of different kinds, each different from Saved, so a partly written record would
  // show in the bytes and a skipped reload would show in the controls.
  Form->KeyList1->SetCells(1, 1, "Y");
  Form->p1_color->SetBrushColor(0x123456);
  Form->Player1_type->SetItemIndex(1);
  Form->Button1Click();
  EXPECT_EQ(ReadAll(FileName).toHex(' '), Saved.toHex(' '));
  // Hidden entries are listed too, so that a temporary file with a leading dot would be noticed.
  QStringList Left = QDir().entryList(QDir::Files | QDir::Hidden | QDir::System);
  // Others names files the test itself put in the folder; they are taken out before the list is
  // compared.
  for (const QString& O : Others) Left.removeAll(O);
  EXPECT_EQ(Left, QStringList{FileName});
  EXPECT_EQ(Form->KeyList1->Cells(1, 1), "Z");
  EXPECT_EQ(Form->p1_color->BrushColor(), 0x0000FFu);
  EXPECT_EQ(Form->Player1_type->ItemIndex(), 0);
  EXPECT_FALSE(Fighter1->Computer);
}

TEST_F(OptionsTest, ApplyOnAFullFileSystemLeavesTheOldFileWhole) {
  QTemporaryDir Mount;
  ASSERT_TRUE(Mount.isValid());
  const QByteArray Where = QFile::encodeName(Mount.path());
  // A small file system of its own can be filled without touching the real disk. Mounting needs
  // privileges, so without them the test is skipped and not failed.
  if (mount("zembrat-test", Where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
  }
  const QByteArray Saved = OptionsRecord().Bytes();
  {
    QDir::setCurrent(Mount.path());
    // Saved must be on the disk before the filler takes the remaining space.
    WriteAll(FileName, Saved);
    // Filled to the brim: not one more byte fits.
    QFile Filler(QStringLiteral("filler"));
    // Unbuffered, so each write reaches the file system at once and its return value tells whether
    // the bytes fitted. With a buffer the refusal would come later, at a flush.
    ASSERT_TRUE(Filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray Block(4096, 'x');
    // Whole blocks fill the disk quickly, and the single bytes that follow use up whatever is left
    // in the last one.
    while (Filler.write(Block) == Block.size()) {
    }
    while (Filler.write("x", 1) == 1) {
    }
    Filler.close();
    Create();
    ApplyChangesAndExpectTheFileKept(Form, Saved, {QStringLiteral("filler")});
    // The mounted folder is left before it is unmounted, since a current folder keeps a file
    // system busy.
    QDir::setCurrent(Dir.path());
  }
  // A lazy unmount takes the folder out of the tree even if something still holds it.
  umount2(Where.constData(), MNT_DETACH);
}

// The same failure where no file system can be mounted: a file-size limit
// makes the system refuse the second half of the 100 bytes. The test binary
// starts as the program does, so the limit's signal does not kill it.
TEST_F(OptionsTest, ApplyWhoseWriteIsCutShortLeavesTheOldFileWhole) {
  const QByteArray Saved = OptionsRecord().Bytes();
  WriteAll(FileName, Saved);
  Create();
  // The limit is set after WriteAll, which would itself be stopped at byte 50, and after Create,
  // which here just reads. It has to stay in force through the Apply below.
  file_faults::FileSizeLimit Limit(50);
  ASSERT_TRUE(Limit.Set());
  ApplyChangesAndExpectTheFileKept(Form, Saved);
}

// Where the folder takes no new file "Apply" writes over the old bytes: a
// write refused part-way (a file-size limit) puts them back, and one that
// can be made leaves exactly the new record.
TEST_F(OptionsTest, ApplyWhereTheFolderTakesNoNewFileWritesInPlaceOrKeepsTheFile) {
  // Root may add files to any folder, so for root the folder is a disk
  // without a free name; anyone else gets a folder he may not write.
  std::unique_ptr<file_faults::SmallDisk> Disk;
  QString Folder = Dir.filePath(QStringLiteral("locked"));
  if (geteuid() == 0) {
    // The inode limit bounds how many files the disk can hold, so names can run out while there is
    // still space for data.
    Disk = std::make_unique<file_faults::SmallDisk>("size=64k,nr_inodes=4");
    if (!Disk->Mounted()) GTEST_SKIP() << Disk->Why;
    Folder = QString::fromStdString(Disk->Path());
  } else {
    ASSERT_TRUE(QDir().mkdir(Folder));
  }
  QDir::setCurrent(Folder);
  const QByteArray Saved = OptionsRecord().Bytes();
  // The settings file has to be created while the folder still accepts new names.
  WriteAll(FileName, Saved);
  if (Disk) {
    ASSERT_GT(Disk->UseUpNames(), 0);
  } else {
    // Read and execute without write: files inside can still be opened and overwritten, but none
    // can be added or removed.
    QFile::setPermissions(Folder, QFile::ReadOwner | QFile::ExeOwner);
  }
  // Listed after the names were used up, so the fillers are known and anything extra later on
  // comes from the Apply.
  QStringList Others = QDir().entryList(QDir::Files | QDir::Hidden | QDir::System);
  Others.removeAll(FileName);
  Create();
  {
    // The limit ends with this block, so that the same Apply further down can write all 100 bytes.
    file_faults::FileSizeLimit Limit(50);
    ASSERT_TRUE(Limit.Set());
    ApplyChangesAndExpectTheFileKept(Form, Saved, Others);
  }
  Form->KeyList1->SetCells(1, 1, "Y");
  Form->Button1Click();
  // The first Apply reloaded Saved into the controls, so one changed key is all that may differ.
  // Its leftover colour or type would show up here.
  OptionsRecord Changed;
  Changed.Keys1[0] = 'Y';
  EXPECT_EQ(ReadAll(FileName).toHex(' '), Changed.Bytes().toHex(' '));
  // The folder needs its write permission back, or the temporary folder around it could not be
  // removed.
  QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QDir::setCurrent(Dir.path());
}

// A FIFO, a device or a socket named "options.dat" is no settings file: the
// defaults are taken at once and nothing is written over it.
TEST_F(OptionsTest, ASpecialFileOfTheNameGivesTheDefaultsAndStaysAsItIs) {
  enum Kind { Fifo, Device, Socket };
  for (const Kind K : {Fifo, Device, Socket}) {
    // Clears the name first, since mkfifo, mknod and bind all fail on a name that already exists.
    QFile::remove(FileName);
    const QByteArray Name = QFile::encodeName(FileName);
    int SocketFd = -1;
    if (K == Fifo) {
      ASSERT_EQ(mkfifo(Name.constData(), 0644), 0);
    }
    // A device node of its own (the numbers of the null device), never a
    // link to a system device, which a faulty save would replace.
    if (K == Device && mknod(Name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
      std::fprintf(stderr, "device case skipped: no device node can be made here\n");
      continue;
    }
    if (K == Socket) {
      // Binding a local socket creates an entry of that name in the current folder. The name is
      // copied one byte short of the array, which was zeroed, so it stays terminated.
      SocketFd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un Address{};
      Address.sun_family = AF_UNIX;
      std::strncpy(Address.sun_path, Name.constData(), sizeof(Address.sun_path) - 1);
      ASSERT_EQ(bind(SocketFd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
    }
    // Should the load open the FIFO, a writer that comes and goes lets it
    // go on, so the test reports the wait instead of hanging.
    std::atomic<bool> Done{false};
    std::atomic<bool> Waited{false};
    std::thread Watchdog([&] {
      // 300 waits of 10 ms give the load about three seconds before it counts as stuck.
      for (int I = 0; I < 300 && !Done; ++I) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (Done) return;
      Waited = true;
      // Opened without blocking: if no reader is waiting on the FIFO the open fails at once, so
      // the watchdog cannot get stuck itself.
      const int Fd = open(Name.constData(), O_WRONLY | O_NONBLOCK);
      if (Fd >= 0) close(Fd);
    });
    Create();
    // Set before the join, so the watchdog leaves its loop within one wait instead of running out
    // its three seconds.
    Done = true;
    Watchdog.join();
    EXPECT_FALSE(Waited) << "kind " << K;
    EXPECT_EQ(Form->KeyList1->Cells(1, 1), "Left arrow") << "kind " << K;
    EXPECT_EQ(Form->p1_color->BrushColor(), 0x008000u) << "kind " << K;
    EXPECT_TRUE(Fighter1->Computer) << "kind " << K;
    // Apply is pressed too, because the save might replace the special file even though the load
    // left it alone.
    Form->Button1Click();
    // lstat examines the entry itself and does not follow a link, so a link put in its place would
    // not pass as the same kind.
    struct stat St {};
    ASSERT_EQ(lstat(Name.constData(), &St), 0) << "kind " << K;
    const bool SameKind = (K == Fifo && S_ISFIFO(St.st_mode)) || (K == Device && S_ISCHR(St.st_mode)) ||
                          (K == Socket && S_ISSOCK(St.st_mode));
    EXPECT_TRUE(SameKind) << "kind " << K;
    // QDir lists FIFOs, devices and sockets only with the System filter; without it the folder
    // would look empty.
    EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{FileName}) << "kind " << K;
    // Closing the socket does not remove its name, so the entry has to be deleted separately.
    if (SocketFd >= 0) close(SocketFd);
    QFile::remove(FileName);
  }
}

TEST_F(OptionsTest, SaveNeverWritesIntoADirectoryOfTheFilesName) {
  QDir().mkdir(FileName);
  Create();
  Form->Button1Click();
  EXPECT_TRUE(QFileInfo(FileName).isDir());
  // Only files are listed, so the directory itself does not count, and a temporary file left by
  // the save would.
  EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(OptionsTest, ApplyReplacesALongFileWithExactlyTheRecordAndKeepsItsPermissions) {
  OptionsRecord R;
  // 150 bytes on disk, of which the record is the first 100. An overwrite without truncation would
  // leave the 50 extra bytes behind.
  WriteAll(FileName, R.Bytes() + QByteArray(50, 'x'));
  const QFile::Permissions Mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
  QFile::setPermissions(FileName, Mode);
  Create();
  Form->Button1Click();
  EXPECT_EQ(ReadAll(FileName), R.Bytes());
  // The mode differs from a typical new file's, so a save that swaps in a new file has to carry
  // the permissions over.
  EXPECT_EQ(QFileInfo(FileName).permissions() & ModeBits, Mode);
  // No temporary file is left beside it.
  EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{FileName});
}

TEST_F(OptionsTest, SaveStoresTheControlsNotTheKeyTablesOrFigures) {
  Create();
  Form->KeyList1->SetCells(1, 1, Waiting);  // still waiting: 0
  Form->KeyList1->SetCells(1, 2, "");       // empty: 1
  Form->KeyList1->SetCells(1, 12, "G");     // a row without an action keeps its key
  Form->Player2_type->SetItemIndex(-1);
  Form->SkillBar2->setValue(2);
  // The figure's skill and the key table are changed behind the dialog's back. Neither 1 nor 99
  // may appear in the file, which must hold the bar's 2 and the waiting cell's 0.
  Fighter2->Skill = 1;
  Player1Keys[0].Key = 99;
  Form->SaveOptions();

  OptionsRecord Want;
  std::copy(std::begin(Player1DefaultKeys), std::end(Player1DefaultKeys), Want.Keys1);
  std::copy(std::begin(Player2DefaultKeys), std::end(Player2DefaultKeys), Want.Keys2);
  // Rows 10 to 19 have no default key and are saved as 1. This fill has to precede the 'G' below,
  // which belongs to grid row 12 and so to index 11.
  for (int I = 9; I < 19; ++I) Want.Keys1[I] = Want.Keys2[I] = 1;
  Want.Keys1[0] = 0;
  Want.Keys1[1] = 1;
  Want.Keys1[11] = 'G';
  Want.Color1 = 0x008000;
  Want.Color2 = 0xFF0000;
  Want.Type1 = 1;
  // A group with no button chosen is stored as -1.
  Want.Type2 = -1;
  Want.Skill1 = 0;
  Want.Skill2 = 2;
  EXPECT_EQ(ReadAll(FileName).toHex(' '), Want.Bytes().toHex(' '));

  Form->LoadOptions();
  EXPECT_EQ(Form->KeyList1->Cells(1, 1), "");
  // Codes 0 and 1 both show as an empty cell, but the table keeps them apart.
  EXPECT_EQ(KeyOf(Player1Keys, 0), 0);
  EXPECT_EQ(KeyOf(Player1Keys, 1), 1);
  EXPECT_EQ(Form->KeyList1->Cells(1, 12), "G");
  EXPECT_EQ(KeyOf(Player1Keys, 11), 'G');
}

TEST_F(OptionsTest, NothingStartsCaptureBeforeAKeyCellIsSelected) {
  Show();
  TStringGrid* G = Form->KeyList1;
  QTest::keyClick(G, Qt::Key_Return);
  DblClick(G, 1, 0);
  for (int R = 1; R < 20; ++R) EXPECT_NE(G->Cells(1, R), Waiting) << R;
  // SelCol and SelRow start at 0, which is no key row, so neither Enter nor the header
  // double-click has a cell to act on.
  EXPECT_EQ(Form->SelCol, 0);
  EXPECT_EQ(Form->SelRow, 0);
}

TEST_F(OptionsTest, CaptureStartsOnlyOnAnActionsKeyCell) {
  struct TCase {
    int Col, Row;
    bool ByEnter;
    bool Starts;
  } const Cases[] = {
      {1, 3, false, true}, {1, 3, true, true},   {0, 3, false, false},
      {0, 3, true, false}, {1, 12, false, false}, {1, 12, true, false},
  };
  Show();
  TStringGrid* G = Form->KeyList1;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Col << "," << C.Row << (C.ByEnter ? " Enter" : " double-click"));
    // Loading the file again clears a cell left waiting by the previous case, which would
    // otherwise hold the selection and refuse the next click.
    Form->Button2Click();
    Click(G, C.Col, C.Row);
    EXPECT_EQ(Form->SelCol, C.Col);
    EXPECT_EQ(Form->SelRow, C.Row);
    if (C.ByEnter) {
      QTest::keyClick(G, Qt::Key_Return);
    } else {
      DblClick(G, C.Col, C.Row);
    }
    // Capture needs both column 1 and a row with an action, and the actions end at row 9. A click
    // on column 0 or on row 12 still selects the cell but does not start it.
    EXPECT_EQ(G->Cells(1, C.Row) == Waiting, C.Starts);
    EXPECT_EQ(G->Cells(0, C.Row), C.Row <= 9 ? ActionNames[C.Row - 1] : "");
  }
}

TEST_F(OptionsTest, DoubleClickOnTheHeaderCapturesOnTheLastSelectedKeyCell) {
  Show();
  TStringGrid* G = Form->KeyList1;
  Click(G, 1, 5);
  // The header is not selectable, so the double-click acts on the remembered row 5.
  DblClick(G, 1, 0);
  EXPECT_EQ(G->Cells(1, 5), Waiting);
}

TEST_F(OptionsTest, EnterOnAWaitingCellBindsEnter) {
  Show();
  TStringGrid* G = Form->KeyList2;
  // The second grid is on the other page, and a widget on a hidden page cannot take the keyboard
  // focus.
  Form->PageControl1->setCurrentWidget(Form->TabSheet1);
  Click(G, 1, 2);
  // The first Enter starts the capture and is used up by it; only the second one is captured as a
  // key.
  QTest::keyClick(G, Qt::Key_Return);
  EXPECT_EQ(G->Cells(1, 2), Waiting);
  QTest::keyClick(G, Qt::Key_Return);
  EXPECT_EQ(G->Cells(1, 2), "ENTER");
}

TEST_F(OptionsTest, AWaitingCellHoldsTheSelectionAndTakesTheArrowThatMovesIt) {
  Show();
  TStringGrid* G = Form->KeyList1;
  DblClick(G, 1, 6);
  ASSERT_EQ(G->Cells(1, 6), Waiting);

  Click(G, 1, 2);
  // Same row, other column: the hold covers the column as well as the row.
  Click(G, 0, 6);
  EXPECT_EQ(G->Col(), 1);
  EXPECT_EQ(G->Row(), 6);
  EXPECT_EQ(Form->SelRow, 6);
  EXPECT_EQ(G->selectedItems().size(), 1);
  // The header is not counted among Qt's items, so grid row 6 is item row 5.
  EXPECT_EQ(G->selectedItems().front(), G->item(5, 1));

  // The Up arrow is bound first, taken from player 1's "Jump", and then
  // moves the selection as an arrow does.
  QTest::keyClick(G, Qt::Key_Up);
  EXPECT_EQ(G->Cells(1, 6), "Up arrow");
  EXPECT_EQ(G->Cells(1, 4), "");
  EXPECT_EQ(G->Row(), 5);
  EXPECT_EQ(Form->SelRow, 5);
}

TEST_F(OptionsTest, ABoundKeyIsRemovedFromEveryOtherCellOfBothGrids) {
  Show();
  Form->PageControl1->setCurrentWidget(Form->TabSheet1);
  TStringGrid* G = Form->KeyList2;
  Click(G, 1, 4);
  QTest::keyClick(G, Qt::Key_Return);
  // Down was player 1's "Crouch" key in row 3. It is bound here, cleared there, and then moves the
  // selection on from row 4 to row 5.
  QTest::keyClick(G, Qt::Key_Down);
  EXPECT_EQ(G->Cells(1, 4), "Down arrow");
  EXPECT_EQ(Form->KeyList1->Cells(1, 3), "");
  EXPECT_EQ(Form->KeyList1->Cells(1, 1), "Left arrow");
  EXPECT_EQ(G->Row(), 5);
  // The key tables wait for "Apply".
  EXPECT_EQ(KeyOf(Player1Keys, kiCrouch), 40);
  EXPECT_EQ(KeyOf(Player2Keys, kiJump), 221);

  // Binding a key to the cell that already shows it keeps it there.
  Click(G, 1, 4);
  QTest::keyClick(G, Qt::Key_Return);
  QTest::keyClick(G, Qt::Key_Down);
  EXPECT_EQ(G->Cells(1, 4), "Down arrow");
}

TEST_F(OptionsTest, AKeyWithoutANameEmptiesItsCellAndIsStoredAsNoKey) {
  Show();
  TStringGrid* G = Form->KeyList1;
  DblClick(G, 1, 5);
  QTest::keyClick(G, Qt::Key_Asterisk, Qt::KeypadModifier);  // code 106
  EXPECT_EQ(G->Cells(1, 5), "");
  // Clearing duplicates must not be confused by the missing name: the neighbouring row and the
  // same row of the other grid keep their keys.
  EXPECT_EQ(G->Cells(1, 6), "S");
  EXPECT_EQ(Form->KeyList2->Cells(1, 5), "K");
  Form->Button1Click();
  // The table gets 1 and not 106, because Apply stores what the cell shows, and an empty cell is
  // saved as 1.
  EXPECT_EQ(KeyOf(Player1Keys, kiPunchLeft), 1);
}

TEST_F(OptionsTest, ACellStillWaitingAtApplyIsStoredAsZero) {
  Show();
  DblClick(Form->KeyList1, 1, 7);
  Form->Button1Click();
  EXPECT_EQ(Form->KeyList1->Cells(1, 7), "");
  EXPECT_EQ(KeyOf(Player1Keys, kiBlock), 0);
  // Row 7 is index 6, and at two bytes a code that is bytes 12 and 13 of the file.
  EXPECT_EQ(ReadAll(FileName).mid(12, 2), QByteArray(2, '\0'));
}

TEST_F(OptionsTest, ModifierKeysAreCapturedAsTheyGoDown) {
  struct TCase {
    Qt::Key Key;
    std::string Name;
  } const Cases[] = {{Qt::Key_Shift, "SHIFT"}, {Qt::Key_Control, "Ctrl"}, {Qt::Key_Alt, "Alt"}};
  Show();
  TStringGrid* G = Form->KeyList1;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    DblClick(G, 1, 8);
    // Pressed without a release, so the binding must already be there while the key is still down.
    QTest::keyPress(G, C.Key);
    EXPECT_EQ(G->Cells(1, 8), C.Name);
    QTest::keyRelease(G, C.Key);
  }
}

TEST_F(OptionsTest, EscIsAKeyForTheGridAndEnterPressesNoButton) {
  Show();
  TStringGrid* G = Form->KeyList1;
  DblClick(G, 1, 9);
  // While a cell waits, Esc is captured like other keys and does not close the dialog.
  QTest::keyClick(G, Qt::Key_Escape);
  EXPECT_EQ(G->Cells(1, 9), "Esc");
  EXPECT_TRUE(Form->isVisible());

  Form->Button1->setFocus();
  QTest::keyClick(Form->Button1, Qt::Key_Return);
  QTest::keyClick(Form, Qt::Key_Escape);
  EXPECT_TRUE(Form->isVisible());
  // A result of 0 also shows that the dialog was not ended as accepted.
  EXPECT_EQ(Form->result(), 0);
  // "Apply" did not run: the file still holds "F".
  EXPECT_EQ(ReadAll(FileName), DefaultFile);
}

TEST_F(OptionsTest, LettersBindNothingAndMoveNoSelectionWhenNoCellWaits) {
  Show();
  Form->PageControl1->setCurrentWidget(Form->TabSheet1);
  TStringGrid* G = Form->KeyList2;
  Click(G, 1, 3);
  // "M" is player 2's "Block" key, further down the same column.
  QTest::keyClick(G, Qt::Key_M);
  EXPECT_EQ(G->Col(), 1);
  EXPECT_EQ(G->Row(), 3);
  EXPECT_EQ(Form->SelRow, 3);
  EXPECT_EQ(G->Cells(1, 3), "[");
  EXPECT_EQ(G->Cells(1, 7), "M");
}

TEST_F(OptionsTest, TabLeavesTheGridAndIsNeverBound) {
  Show();
  TStringGrid* G = Form->KeyList1;
  Click(G, 1, 2);
  ASSERT_TRUE(G->hasFocus());
  QTest::keyClick(G, Qt::Key_Return);
  // Tab keeps its usual meaning even during a capture: the focus moves on and the cell goes on
  // waiting.
  QTest::keyClick(G, Qt::Key_Tab);
  EXPECT_FALSE(G->hasFocus());
  EXPECT_EQ(G->Cells(1, 2), Waiting);
}

TEST_F(OptionsTest, TheOtherGridMayBeClickedWhileOneWaits) {
  Show();
  TStringGrid* G1 = Form->KeyList1;
  TStringGrid* G2 = Form->KeyList2;
  DblClick(G1, 1, 3);
  Form->PageControl1->setCurrentWidget(Form->TabSheet1);
  Click(G2, 1, 5);
  // A waiting cell holds the selection of its own grid only. SelRow is shared by both grids and
  // now follows the second one.
  EXPECT_EQ(Form->SelRow, 5);
  EXPECT_EQ(G2->Row(), 5);
  // Player 2's cell never waited, so its keys bind nothing.
  QTest::keyClick(G2, Qt::Key_X);
  EXPECT_EQ(G2->Cells(1, 5), "K");
  EXPECT_EQ(G1->Cells(1, 3), Waiting);

  // Back on player 1's page the waiting cell takes a key once selected again.
  Form->PageControl1->setCurrentWidget(Form->SetKeys);
  // SelRow is still 5 from the other grid, so this key does not reach the waiting cell in row 3
  // until that cell is clicked.
  QTest::keyClick(G1, Qt::Key_X);
  EXPECT_EQ(G1->Cells(1, 3), Waiting);
  Click(G1, 1, 3);
  QTest::keyClick(G1, Qt::Key_X);
  EXPECT_EQ(G1->Cells(1, 3), "X");
}

TEST_F(OptionsTest, ChoosingHumanHidesTheSkillBoxButTheFigureWaitsForApply) {
  Show();
  QTest::mouseClick(Form->Player1_type->Button(0), Qt::LeftButton);
  EXPECT_EQ(Form->Player1_type->ItemIndex(), 0);
  EXPECT_TRUE(Form->SkillBox1->isHidden());
  // Hiding the skill box is immediate, but the figure changes only when Apply loads the saved
  // file.
  EXPECT_TRUE(Fighter1->Computer);

  // The bar can be set while its box is hidden, and its value is still saved and given to the
  // figure, although a human plays it.
  Form->SkillBar1->setValue(2);
  Form->Button1Click();
  EXPECT_FALSE(Fighter1->Computer);
  EXPECT_EQ(Fighter1->Skill, 2);
  EXPECT_EQ(Form->SkillBar1->value(), 2);
  EXPECT_TRUE(Form->SkillBox1->isHidden());

  QTest::mouseClick(Form->Player1_type->Button(1), Qt::LeftButton);
  EXPECT_FALSE(Form->SkillBox1->isHidden());
}

TEST_F(OptionsTest, TheColourChooserOpensOnTheColourLastConfirmedInIt) {
  Show();
  // A value no case expects, so a chooser that was never called shows up as a mismatch.
  TColor Offered = 0xDEAD;
  TColor Answer = 0;
  bool Confirm = false;
  // Stands in for the modal chooser. The colour is passed in as the one offered and, when the
  // function returns true, read back as the choice.
  Form->ColorDialog1.Chooser = [&](TColor& C, QWidget*) {
    Offered = C;
    if (Confirm) C = Answer;
    return Confirm;
  };

  Confirm = true;
  Answer = 0x0000FF;
  QTest::mouseClick(Form->p1_color, Qt::RightButton);
  // Black is offered although the panel is green: the chooser remembers its own last confirmed
  // colour and does not ask the panel.
  EXPECT_EQ(Offered, clBlack);
  EXPECT_EQ(Form->p1_color->BrushColor(), 0x0000FFu);

  Confirm = false;
  Form->PageControl1->setCurrentWidget(Form->TabSheet1);
  QTest::mouseClick(Form->p2_color, Qt::LeftButton);
  EXPECT_EQ(Offered, 0x0000FFu);
  EXPECT_EQ(Form->p2_color->BrushColor(), 0xFF0000u);

  // Opened a second time after a refusal: the offer is still red, so cancelling did not change
  // what is remembered.
  QTest::mouseClick(Form->p2_color, Qt::LeftButton);
  EXPECT_EQ(Offered, 0x0000FFu);

  Form->Button1Click();
  EXPECT_EQ(Fighter1->Color, 0x0000FFu);
  EXPECT_EQ(Fighter2->Color, 0xFF0000u);
}

// The real chooser: closing it, however, gives the keyboard back to the grid
// that waits for a key, even where no window manager hands the focus back.
TEST_F(OptionsTest, TheDialogHasTheFocusAgainWhenTheColourChooserCloses) {
  Show();
  Click(Form->KeyList1, 1, 3);
  QTest::keyClick(Form->KeyList1, Qt::Key_Return);
  ASSERT_EQ(Form->KeyList1->Cells(1, 3), "Press a key");
  auto Button = [](QColorDialog* D, QDialogButtonBox::StandardButton Which) {
    D->findChild<QDialogButtonBox*>()->button(Which)->click();
  };
  auto Key = [](QColorDialog* D, Qt::Key K) {
    // Keys go to the control inside the chooser that has the focus, as they would for a user; the
    // chooser itself is the fallback.
    QTest::keyClick(D->focusWidget() != nullptr ? D->focusWidget() : D, K);
  };
  const struct {
    const char* What;
    std::function<void(QColorDialog*)> Close;
    bool Chosen;
  } Cases[] = {
      {"OK", [&](QColorDialog* D) { Button(D, QDialogButtonBox::Ok); }, true},
      {"Cancel", [&](QColorDialog* D) { Button(D, QDialogButtonBox::Cancel); }, false},
      {"Enter", [&](QColorDialog* D) { Key(D, Qt::Key_Return); }, true},
      {"Esc", [&](QColorDialog* D) { Key(D, Qt::Key_Escape); }, false},
  };
  for (const auto& C : Cases) {
    // Set back for each case, so an unchanged colour can be told from one chosen in the case
    // before.
    Form->p1_color->SetBrushColor(0x123456);
    bool Shown = false;
    // Queued before the click, because the click does not return until the chooser is closed.
    QTimer::singleShot(0, Form, [&] {
      auto* Chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      Shown = Chooser != nullptr && QTest::qWaitForWindowActive(Chooser);
      if (Chooser == nullptr) return;
      Chooser->setCurrentColor(QColor(0, 0, 255));
      C.Close(Chooser);
    });
    QTest::mouseClick(Form->p1_color, Qt::LeftButton);
    ASSERT_TRUE(Shown) << C.What;
    // The chooser was given pure blue, which reads 0xFF0000 here because blue is the high byte.
    EXPECT_EQ(Form->p1_color->BrushColor(), C.Chosen ? 0xFF0000u : 0x123456u) << C.What;
    // The window becomes active again through later events, so the state is waited for and not
    // read at once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == Form; }))
        << C.What;
    EXPECT_EQ(QApplication::focusWidget(), Form->KeyList1) << C.What;
  }
  // The cell still waits, and takes the next key.
  QTest::keyClick(Form->KeyList1, Qt::Key_Q);
  EXPECT_EQ(Form->KeyList1->Cells(1, 3), "Q");
}

TEST_F(OptionsTest, CancelRestoresTheFileWhileTheCloseBoxKeepsTheChanges) {
  Show();
  Form->ColorDialog1.Chooser = [](TColor& C, QWidget*) {
    C = 0x00FFFF;
    return true;
  };
  // Touches a key, a colour and the player type, and is used twice so that Cancel and the close
  // box face the same edits.
  auto Change = [&] {
    DblClick(Form->KeyList1, 1, 1);
    QTest::keyClick(Form->KeyList1, Qt::Key_Q);
    QTest::mouseClick(Form->p1_color, Qt::LeftButton);
    QTest::mouseClick(Form->Player1_type->Button(0), Qt::LeftButton);
  };

  Change();
  QTest::mouseClick(Form->Button2, Qt::LeftButton);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->KeyList1->Cells(1, 1), "Left arrow");
  EXPECT_EQ(Form->p1_color->BrushColor(), 0x008000u);
  EXPECT_EQ(Form->Player1_type->ItemIndex(), 1);
  EXPECT_FALSE(Form->SkillBox1->isHidden());

  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
  // The reload made by Cancel set the skill to the saved 0. Setting it to 3 makes a further load
  // visible, since that would bring back the 0.
  Fighter1->Skill = 3;
  Change();
  Form->close();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->KeyList1->Cells(1, 1), "Q");
  EXPECT_EQ(Form->p1_color->BrushColor(), 0x00FFFFu);
  EXPECT_EQ(Form->Player1_type->ItemIndex(), 0);
  // The cell shows "Q" while the table still holds 37: closing neither saves the controls nor
  // passes them on.
  EXPECT_EQ(KeyOf(Player1Keys, kiMoveLeft), 37);
  EXPECT_TRUE(Fighter1->Computer);
  EXPECT_EQ(Fighter1->Skill, 3);
  EXPECT_EQ(ReadAll(FileName), DefaultFile);
}

TEST_F(OptionsTest, ApplyButtonSavesReloadsAndColoursTheFigures) {
  Show();
  DblClick(Form->KeyList1, 1, 1);
  QTest::keyClick(Form->KeyList1, Qt::Key_Q);
  QTest::mouseClick(Form->Button1, Qt::LeftButton);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_EQ(KeyOf(Player1Keys, kiMoveLeft), 'Q');
  // The code is stored low byte first, so 'Q' is followed by a zero. The explicit length is needed
  // because the literal contains that zero.
  EXPECT_EQ(ReadAll(FileName).left(2), QByteArray("Q\0", 2));
  EXPECT_EQ(Fighter1->Color, 0x008000u);
  EXPECT_EQ(Fighter2->Color, 0xFF0000u);
  EXPECT_EQ(Fighter1->Skill, 0);
}

// Where the style draws a track bar's thumb.
QRect ThumbRect(QSlider* S) {
  // The option is filled by hand because QSlider's own function for it is not public. A field left
  // out would make the style place the thumb differently from what is on screen.
  QStyleOptionSlider Opt;
  Opt.initFrom(S);
  Opt.orientation = S->orientation();
  Opt.minimum = S->minimum();
  Opt.maximum = S->maximum();
  Opt.sliderPosition = S->sliderPosition();
  Opt.sliderValue = S->value();
  Opt.tickPosition = S->tickPosition();
  Opt.tickInterval = S->tickInterval();
  // For a vertical bar this is true when the appearance is not inverted, and for a horizontal one
  // when it is, which is how Qt sets it for left-to-right layouts.
  Opt.upsideDown = S->invertedAppearance() == (S->orientation() == Qt::Horizontal);
  return S->style()->subControlRect(QStyle::CC_Slider, &Opt, QStyle::SC_SliderHandle, S);
}

// The thumb is 20 pixels across, and a click anywhere on the bar's 29-pixel
// width pages the thumb toward it, as a click on the groove does.
TEST_F(OptionsTest, TheSkillBarsThumbIs20AcrossAndTheWholeWidthTakesClicks) {
  Show();
  QSlider* S = Form->SkillBar1;
  ASSERT_EQ(S->width(), 29);
  EXPECT_EQ(ThumbRect(S).width(), 20);
  // One column near each edge and one in the middle of the 29 pixels; the outer two lie beside the
  // 20-pixel thumb.
  for (const int X : {1, 14, 27}) {
    // The value starts at 1 and then at 2, so a step in the tested direction has room: larger
    // values lie lower on the bar.
    S->setValue(1);
    const QRect Thumb = ThumbRect(S);
    QTest::mouseClick(S, Qt::LeftButton, {}, QPoint(X, S->height() - 3));
    EXPECT_EQ(S->value(), 2) << "click below the thumb at x " << X;
    S->setValue(2);
    QTest::mouseClick(S, Qt::LeftButton, {}, QPoint(X, 2));
    EXPECT_EQ(S->value(), 1) << "click above the thumb at x " << X << " (thumb " << Thumb.x()
                             << ".." << Thumb.right() << ")";
  }
}

TEST_F(OptionsTest, TheDialogHasItsPagesGridsAndSkillBars) {
  Show();
  EXPECT_EQ(Form->windowTitle(), "Options");
  EXPECT_EQ(Form->size(), QSize(415, 281));
  EXPECT_EQ(Form->PageControl1->count(), 2);
  EXPECT_EQ(Form->PageControl1->tabText(0), "Player 1");
  EXPECT_EQ(Form->PageControl1->tabText(1), "Player 2");
  EXPECT_EQ(Form->PageControl1->widget(0), Form->SetKeys);
  EXPECT_EQ(Form->PageControl1->currentWidget(), Form->SetKeys);
  for (TStringGrid* G : {Form->KeyList1, Form->KeyList2}) {
    EXPECT_EQ(G->Cells(0, 0), "Action");
    EXPECT_EQ(G->Cells(1, 0), "Key");
    for (int I = 0; I < 9; ++I) EXPECT_EQ(G->Cells(0, I + 1), ActionNames[I]);
    // rowCount leaves out the header, so one is added to get the 20 rows the grid counts.
    EXPECT_EQ(G->rowCount() + 1, 20);
    EXPECT_EQ(G->columnWidth(0), 148);
    EXPECT_EQ(G->columnWidth(1), 67);
    EXPECT_EQ(G->rowHeight(3), 16);
  }
  EXPECT_EQ(Form->Player1_type->title(), "Player type");
  EXPECT_EQ(Form->Player1_type->Button(0)->text(), "Human");
  EXPECT_EQ(Form->Player1_type->Button(1)->text(), "Computer");
  EXPECT_EQ(Form->Label2->text(), "Player color");
  EXPECT_EQ(Form->Label5->text(), "Skill level");
  EXPECT_TRUE(Form->Label6->font().bold());
  EXPECT_EQ(Form->Label3->text(), "MAX");
  EXPECT_EQ(Form->Label8->text(), "MIN");
  EXPECT_EQ(Form->Button1->text(), "Apply");
  EXPECT_EQ(Form->Button2->text(), "Cancel");
  for (QPushButton* B : {Form->Button1, Form->Button2}) {
    EXPECT_FALSE(B->isDefault());
    EXPECT_FALSE(B->autoDefault());
  }

  // Position 0 ("MAX") is drawn at the top, and Up moves the thumb up.
  QSlider* S = Form->SkillBar1;
  // Sets the value before measuring, so each call leaves the bar at the value it was given.
  auto ThumbTop = [S](int Value) {
    S->setValue(Value);
    return ThumbRect(S).top();
  };
  EXPECT_LT(ThumbTop(0), ThumbTop(3));
  S->setValue(2);
  // Up lowers the value from 2 to 1, because smaller values are drawn higher.
  QTest::keyClick(S, Qt::Key_Up);
  EXPECT_EQ(S->value(), 1);
}

}  // namespace

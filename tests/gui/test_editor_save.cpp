// The editor's save button on the failures a user's machine has: a full
// disk, a file-size limit and special files named "phases.pos". A save that
// cannot write the whole library keeps the last save, shows nothing and
// leaves the library and the program as they were.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../core/file_faults.h"
#include "editor/editor.h"
#include "platform/guard.h"
#include "platform/message_box.h"
#include "platform/tick.h"
#include "shared/phases.h"
#include "shell/main.h"

namespace {

using namespace file_faults;

std::string ReadFile(const std::string& Name) {
  std::ifstream In(Name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

bool Exists(const std::string& Name) {
  struct stat St {};
  return lstat(Name.c_str(), &St) == 0;
}

std::set<std::string> Entries() {
  std::set<std::string> Names;
  for (const QString& N : QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                           QDir::NoDotAndDotDot)) {
    Names.insert(N.toStdString());
  }
  return Names;
}

class EditorSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetExceptionSink([this](const std::string& M) { Errors.push_back(M); });
    SetMessageSink([this](const std::string& M) { Messages.push_back(M); });
    EditorInitialization();
    Form = new TForm1;
    Form1 = Form;
    Form->IdleTimer->stop();
    Form->EditItemClick();
    ASSERT_TRUE(Dir.isValid());
    OldDir = QDir::currentPath();
    QDir::setCurrent(Dir.path());
  }
  void TearDown() override {
    QDir::setCurrent(OldDir);
    Form->GameItemClick();
    delete Form;
    Form1 = nullptr;
    EditorFinalization();
    SetMessageSink({});
    SetExceptionSink({});
  }

  // Saves through the button, as the user does; the library must come out of
  // it as it went in, and nothing may be shown.
  void ClickSave() {
    const std::string Before = PhaseLib->SaveText();
    const int32_t Count = PhaseLib->Count();
    Form->SavePhases->click();
    EXPECT_EQ(PhaseLib->Count(), Count);
    EXPECT_TRUE(PhaseLib->SaveText() == Before) << "the library changed";
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(Errors.empty());
  }

  // The program goes on: the next frames run without an error.
  void ExpectTheProgramGoesOn() {
    for (uint32_t T = 0; T < 3; ++T) {
      Clock.Set(100000 + 20 * T);
      Form->AppIdle();
    }
    EXPECT_TRUE(Errors.empty());
  }

  // The case: a phase of 200 positions makes the library outgrow
  // what is left on the disk.
  static void AddALongPhase() { PhaseLib->AddPhase("Long", 200, 100); }

  ManualClock Clock{100000};
  QTemporaryDir Dir;
  QString OldDir;
  std::vector<std::string> Errors;
  std::vector<std::string> Messages;
  TForm1* Form = nullptr;
};

TEST_F(EditorSaveTest, ASaveOnAFullDiskKeepsTheLastSaveByteForByte) {
  SmallDisk Disk;
  if (!Disk.Mounted()) GTEST_SKIP() << Disk.Why;
  QDir::setCurrent(QString::fromStdString(Disk.Path()));

  // No room for a first save: no file at all, rather than a cut one.
  Disk.Fill();
  ClickSave();
  EXPECT_FALSE(Exists("phases.pos"));
  QFile::remove(QStringLiteral("filler"));

  ClickSave();
  const std::string First = ReadFile("phases.pos");
  ASSERT_EQ(First, PhaseLib->SaveText());
  Disk.Fill();
  AddALongPhase();
  ClickSave();
  EXPECT_TRUE(ReadFile("phases.pos") == First) << "holds " << ReadFile("phases.pos").size()
                                               << " bytes, not the " << First.size() << " saved";
  EXPECT_EQ(Entries(), (std::set<std::string>{"filler", "phases.pos"}));
  ExpectTheProgramGoesOn();
  QDir::setCurrent(Dir.path());
}

// A file-size limit refuses the bytes past it: the program is not killed,
// and the save fails as on a full disk.
TEST_F(EditorSaveTest, ASaveBeyondTheFileSizeLimitKeepsTheLastSave) {
  const size_t Size = PhaseLib->SaveText().size();
  {
    FileSizeLimit Limit(Size / 2);
    ASSERT_TRUE(Limit.Set());
    ClickSave();
  }
  EXPECT_FALSE(Exists("phases.pos"));

  ClickSave();
  const std::string First = ReadFile("phases.pos");
  ASSERT_EQ(First.size(), Size);
  AddALongPhase();
  {
    FileSizeLimit Limit(Size + 1000);
    ClickSave();
    ExpectTheProgramGoesOn();
  }
  EXPECT_TRUE(ReadFile("phases.pos") == First);
  EXPECT_EQ(Entries(), std::set<std::string>{"phases.pos"});
}

// A FIFO would hold the open until a reader came, freezing the program; a
// device or a socket is not the user's phase file either.
TEST_F(EditorSaveTest, ASaveNeverOpensOrReplacesASpecialFileOfTheName) {
  for (const SpecialKind K : {SpecialKind::Fifo, SpecialKind::Device, SpecialKind::Socket}) {
    int SocketFd = -1;
    std::string Why;
    if (!MakeSpecialFile(K, "phases.pos", SocketFd, Why)) {
      std::fprintf(stderr, "%s case skipped: %s\n", KindName(K), Why.c_str());
      continue;
    }
    EXPECT_FALSE(WaitedOnFifo("phases.pos", [this] { ClickSave(); })) << KindName(K);
    EXPECT_TRUE(IsOfKind("phases.pos", K)) << KindName(K);
    EXPECT_EQ(Entries(), std::set<std::string>{"phases.pos"}) << KindName(K);
    ExpectTheProgramGoesOn();
    if (SocketFd >= 0) close(SocketFd);
    QFile::remove(QStringLiteral("phases.pos"));
  }
}

}  // namespace

// Writing a file whole or not at all, on real failures: a full tmpfs, one
// without room for another name, a file-size limit, special files and links.
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "file_faults.h"

namespace {

using namespace file_faults;
namespace fs = std::filesystem;

void WriteFile(const std::string& Name, const std::string& Bytes) {
  std::ofstream Out(Name, std::ios::binary | std::ios::trunc);
  Out << Bytes;
}

// Long contents are told apart by their lengths and first difference, not
// printed whole.
testing::AssertionResult Holds(const std::string& Name, const std::string& Expected) {
  const std::string Got = ReadFile(Name);
  if (Got == Expected) return testing::AssertionSuccess();
  const auto Diff = std::mismatch(Got.begin(), Got.end(), Expected.begin(), Expected.end());
  return testing::AssertionFailure() << Name << " holds " << Got.size() << " bytes, not "
                                     << Expected.size() << "; they differ from byte "
                                     << (Diff.first - Got.begin());
}

mode_t ModeOf(const std::string& Name) {
  struct stat St {};
  lstat(Name.c_str(), &St);
  return St.st_mode & 07777;
}

// Each test in a fresh folder, as the program's current folder.
class WholeFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { IgnoreFileSizeSignal(); }  // as the program starts
  void SetUp() override {
    Previous = fs::current_path();
    char Template[] = "/tmp/zembrat_whole_XXXXXX";
    ASSERT_NE(mkdtemp(Template), nullptr);
    Dir = Template;
    fs::current_path(Dir);
  }
  void TearDown() override {
    fs::current_path(Previous);
    fs::permissions(Dir, fs::perms::owner_all);
    fs::remove_all(Dir);
  }
  fs::path Previous;
  std::string Dir;
};

const std::string Old = "the last good save\n";
const std::string New(300, 'n');

TEST_F(WholeFileTest, ANewFileIsCreatedWithTheUsersDefaultMode) {
  const mode_t Mask = umask(022);
  EXPECT_TRUE(WriteWholeFile("phases.pos", New));
  umask(Mask);
  EXPECT_TRUE(Holds("phases.pos", New));
  EXPECT_EQ(ModeOf("phases.pos"), 0644u);
  EXPECT_EQ(Entries("."), std::set<std::string>{"phases.pos"});
}

TEST_F(WholeFileTest, AFileIsReplacedByExactlyTheBytesAndKeepsItsMode) {
  for (const std::string& Before : {std::string(10000, 'o'), std::string("x"), std::string()}) {
    WriteFile("options.dat", Before);
    chmod("options.dat", 0640);
    EXPECT_TRUE(WriteWholeFile("options.dat", New));
    EXPECT_TRUE(Holds("options.dat", New)) << Before.size();
    EXPECT_EQ(ModeOf("options.dat"), 0640u);
    EXPECT_EQ(Entries("."), std::set<std::string>{"options.dat"});
  }
}

TEST_F(WholeFileTest, ALinkKeepsPointingAtTheFileItNames) {
  fs::create_directory("real");
  WriteFile("real/phases.pos", Old);
  fs::create_symlink("real/phases.pos", "hop");
  fs::create_symlink("hop", "phases.pos");
  EXPECT_TRUE(WriteWholeFile("phases.pos", New));
  EXPECT_TRUE(fs::is_symlink("phases.pos"));
  EXPECT_TRUE(fs::is_symlink("hop"));
  EXPECT_TRUE(Holds("real/phases.pos", New));
  EXPECT_EQ(Entries("real"), std::set<std::string>{"phases.pos"});

  // A link that points at itself names no file: nothing is written.
  fs::remove("phases.pos");
  fs::create_symlink("phases.pos", "phases.pos");
  EXPECT_FALSE(WriteWholeFile("phases.pos", New));
  EXPECT_TRUE(fs::is_symlink("phases.pos"));
}

TEST_F(WholeFileTest, AFileWithoutWritePermissionIsLeftAloneEvenByRoot) {
  WriteFile("options.dat", Old);
  chmod("options.dat", 0444);
  EXPECT_FALSE(WriteWholeFile("options.dat", New));
  EXPECT_TRUE(Holds("options.dat", Old));
  EXPECT_EQ(ModeOf("options.dat"), 0444u);
  EXPECT_EQ(Entries("."), std::set<std::string>{"options.dat"});
}

TEST_F(WholeFileTest, ADirectoryOrSpecialFileOfTheNameIsNeverOpenedOrReplaced) {
  fs::create_directory("phases.pos");
  EXPECT_FALSE(WriteWholeFile("phases.pos", New));
  EXPECT_TRUE(fs::is_directory("phases.pos"));
  EXPECT_TRUE(fs::is_empty("phases.pos"));
  fs::remove("phases.pos");

  ForEachSpecialFile("phases.pos", [](SpecialKind K) {
    bool Written = true;
    EXPECT_FALSE(WaitedOnFifo("phases.pos", [&] { Written = WriteWholeFile("phases.pos", New); }))
        << KindName(K);
    EXPECT_FALSE(Written) << KindName(K);
    EXPECT_TRUE(IsOfKind("phases.pos", K)) << KindName(K);
    EXPECT_EQ(Entries("."), std::set<std::string>{"phases.pos"}) << KindName(K);
  });
}

// A file-size limit refuses the bytes past it; with the signal ignored the
// process lives on and the write fails like one on a full disk.
TEST_F(WholeFileTest, AWriteBeyondTheFileSizeLimitKeepsTheOldFileOrNone) {
  {
    FileSizeLimit Limit(50);
    ASSERT_TRUE(Limit.Set());
    EXPECT_FALSE(WriteWholeFile("phases.pos", New));
  }
  EXPECT_TRUE(Entries(".").empty());

  WriteFile("phases.pos", Old);
  {
    FileSizeLimit Limit(50);
    EXPECT_FALSE(WriteWholeFile("phases.pos", New));
  }
  EXPECT_TRUE(Holds("phases.pos", Old));
  EXPECT_EQ(Entries("."), std::set<std::string>{"phases.pos"});
}

TEST_F(WholeFileTest, AWriteOnAFullDiskKeepsTheOldFileOrNone) {
  SmallDisk Disk;
  if (!Disk.Mounted()) GTEST_SKIP() << Disk.Why;
  const std::string Saved = Disk.Path() + "/phases.pos";
  WriteFile(Saved, Old);
  Disk.Fill();
  EXPECT_FALSE(WriteWholeFile(Saved, std::string(20000, 'n')));
  EXPECT_TRUE(Holds(Saved, Old));
  EXPECT_FALSE(WriteWholeFile(Disk.Path() + "/options.dat", New));
  EXPECT_EQ(Entries(Disk.Path()), (std::set<std::string>{"filler", "phases.pos"}));
}

// Where the folder takes no new file the bytes go over the old ones. A write
// that succeeds leaves exactly the new bytes; one refused part-way (a full
// disk, a file-size limit) puts the old bytes back.
TEST_F(WholeFileTest, WhereTheFolderTakesNoNewFileTheFileIsWrittenInPlaceOrKept) {
  // Root may add files to any folder, so for root the folder is a disk
  // without a free name; anyone else gets a folder he may not write.
  std::unique_ptr<SmallDisk> Disk;
  std::string Folder = Dir + "/locked";
  if (geteuid() == 0) {
    Disk = std::make_unique<SmallDisk>("size=64k,nr_inodes=8");
    if (!Disk->Mounted()) GTEST_SKIP() << Disk->Why;
    Folder = Disk->Path();
  } else {
    fs::create_directory(Folder);
  }
  const std::string Saved = Folder + "/options.dat";
  const std::string Long(10000, 'o');
  WriteFile(Saved, Long);
  chmod(Saved.c_str(), 0640);
  if (Disk) {
    WriteFile(Folder + "/filler", "");  // made now: later there is no name for it
    ASSERT_GT(Disk->UseUpNames(), 0);
  } else {
    chmod(Folder.c_str(), 0555);
  }
  const std::set<std::string> Before = Entries(Folder);

  struct Case {
    const char* What;
    std::string Bytes;
    rlim_t Limit;  // 0: none
    bool Written;
  } Cases[] = {
      {"shorter", std::string(100, 'a'), 0, true},
      {"longer", std::string(20000, 'b'), 0, true},
      {"cut short by the limit, over a longer file", std::string(100, 'c'), 50, false},
      {"cut short by the limit, growing the file", std::string(30000, 'd'), 25000, false},
  };
  std::string Expected = Long;
  for (const Case& C : Cases) {
    WriteFile(Saved, Expected);
    if (C.Written) Expected = C.Bytes;
    {
      FileSizeLimit Limit(C.Limit != 0 ? C.Limit : RLIM_INFINITY);
      EXPECT_EQ(WriteWholeFile(Saved, C.Bytes), C.Written) << C.What;
    }
    EXPECT_TRUE(Holds(Saved, Expected)) << C.What;
    EXPECT_EQ(ModeOf(Saved), 0640u) << C.What;
    EXPECT_EQ(Entries(Folder), Before) << C.What;
  }

  // A full disk refuses the growth past the old file's last block.
  if (Disk) {
    WriteFile(Saved, Old);
    Disk->Fill();
    EXPECT_FALSE(WriteWholeFile(Saved, std::string(40000, 'e')));
    EXPECT_TRUE(Holds(Saved, Old));
  }
  chmod(Folder.c_str(), 0755);
}

}  // namespace

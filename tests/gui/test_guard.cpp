#include "platform/guard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace {

class GuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetExceptionSink([this](const std::string& M) { Shown.push_back(M); });
  }
  void TearDown() override { SetExceptionSink({}); }
  std::vector<std::string> Shown;
};

TEST_F(GuardTest, ExceptionEndsOnlyTheBodyAndItsMessageIsShown) {
  bool After = false;
  Guarded([] { throw Exception("Create Sound Buffer failed"); });
  After = true;
  EXPECT_TRUE(After);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0], "Create Sound Buffer failed");
}

TEST_F(GuardTest, EveryKindOfExceptionIsCaught) {
  Guarded([] { StrToInt("x1"); });
  Guarded([] { throw std::runtime_error("plain"); });
  // A thrown value that is no exception object carries no text, so a fixed message takes its
  // place.
  Guarded([] { throw 42; });
  EXPECT_EQ(Shown, (std::vector<std::string>{"'x1' is not a valid integer value", "plain",
                                             "Unknown error"}));
}

TEST_F(GuardTest, BodyWithoutExceptionShowsNothing) {
  int Runs = 0;
  Guarded([&] { ++Runs; });
  EXPECT_EQ(Runs, 1);
  EXPECT_TRUE(Shown.empty());
}

// Without a sink the message goes to a real modal box with one OK button.
TEST(Guard, MessageBoxShowsTheMessageModallyAndReturnsOnOk) {
  SetExceptionSink({});
  QString Title, Text;
  int Buttons = -1;
  bool Seen = false;
  // The box blocks inside Guarded until it is answered, so the click has to come from a timer that
  // is already running.
  QTimer Poll;
  Poll.setInterval(20);
  QObject::connect(&Poll, &QTimer::timeout, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The box may not be up yet; the next tick looks again.
    if (!Box) return;
    Seen = true;
    Title = Box->windowTitle();
    Text = Box->text();
    Buttons = static_cast<int>(Box->buttons().size());
    Box->button(QMessageBox::Ok)->click();
  });
  Poll.start();
  // A safety net so a box that never appears cannot hang the run.
  QTimer::singleShot(10000, [] {
    if (QWidget* W = QApplication::activeModalWidget()) W->close();
  });
  Guarded([] { throw Exception("Unknown fighter state"); });
  Poll.stop();
  EXPECT_TRUE(Seen);
  EXPECT_EQ(Title, "Zembrat");
  EXPECT_EQ(Text, "Unknown fighter state");
  EXPECT_EQ(Buttons, 1);
}

// Reads what the process writes to stderr while it lives.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    FSaved = dup(2);
    FFile = std::tmpfile();
    dup2(fileno(FFile), 2);
  }
  ~StderrCapture() { Stop(); }
  // Our own lines only: the toolkit may write its warnings too.
  std::vector<std::string> Lines() {
    Stop();
    std::vector<std::string> Out;
    std::rewind(FFile);
    char Line[4096];
    while (std::fgets(Line, sizeof Line, FFile)) {
      std::string L(Line);
      if (L.rfind("Zembrat: ", 0) == 0) Out.push_back(L);
    }
    return Out;
  }

 private:
  void Stop() {
    if (FSaved < 0) return;
    std::fflush(stderr);
    dup2(FSaved, 2);
    close(FSaved);
    FSaved = -1;
  }
  int FSaved = -1;
  std::FILE* FFile = nullptr;
};

// Errors raised behind an open error box (frames go on under it) are written
// to stderr: each text once, and on closing how many more there were.
TEST(Guard, ErrorsRaisedWhileTheBoxIsOpenGoToStderrWithoutFlooding) {
  SetExceptionSink({});
  constexpr int Repeats = 500;
  constexpr int Distinct = 25;  // more texts than are written one by one
  bool Raised = false;
  QTimer Poll;
  Poll.setInterval(20);
  QObject::connect(&Poll, &QTimer::timeout, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box) return;
    if (!Raised) {
      Raised = true;
      for (int I = 0; I < Repeats; ++I) Guarded([] { throw Exception("Unknown fighter state"); });
      Guarded([] { throw Exception("Create Sound Buffer failed\non two lines"); });
      for (int I = 0; I < Distinct; ++I) Guarded([I] { StrToInt("x" + std::to_string(I)); });
    }
    // Still the one box: none opened over it.
    EXPECT_EQ(Box->text(), "Can't create Direct sound object");
    Box->button(QMessageBox::Ok)->click();
  });
  QTimer::singleShot(10000, [] {
    if (QWidget* W = QApplication::activeModalWidget()) W->close();
  });
  std::vector<std::string> Lines;
  {
    StderrCapture Capture;
    Poll.start();
    Guarded([] { throw Exception("Can't create Direct sound object"); });
    Poll.stop();
    // A box with nothing behind it adds no line.
    Poll.disconnect();
    QObject::connect(&Poll, &QTimer::timeout, [] {
      if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        Box->button(QMessageBox::Ok)->click();
    });
    Poll.start();
    Guarded([] { throw Exception("Unknown fighter state"); });
    Poll.stop();
    Lines = Capture.Lines();
  }
  ASSERT_TRUE(Raised);
  std::vector<std::string> Expected = {"Zembrat: Unknown fighter state\n",
                                       "Zembrat: Create Sound Buffer failed on two lines\n"};
  for (int I = 0; Expected.size() < 20; ++I)
    Expected.push_back("Zembrat: 'x" + std::to_string(I) + "' is not a valid integer value\n");
  const int Unwritten = (Repeats - 1) + (Distinct - 18);
  Expected.push_back("Zembrat: " + std::to_string(Unwritten) +
                     " more errors were raised while the error box was open\n");
  EXPECT_EQ(Lines, Expected);
}

}  // namespace

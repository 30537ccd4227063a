/*
 * Checks that Guarded runs a body, stops exceptions at its edge and passes their message to the
 * exception sink, or to a modal message box when no sink is set. The fixture tests collect
 * messages through a sink, while the last test goes without one and answers the real box from a
 * timer.
 */
#include "platform/guard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>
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

}  // namespace

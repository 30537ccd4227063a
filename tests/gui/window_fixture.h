#pragma once
// One main window per test, made as the program makes it (the editor's unit
// first), on a manual clock. Its idle loop is stopped: frames run only when a
// test asks for one. Errors raised in handlers and frames, and the messages
// shown, are collected instead of shown in boxes; a test ends with no error
// unless it takes them away.
#include <gtest/gtest.h>

#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/guard.h"
#include "platform/message_box.h"
#include "platform/tick.h"
#include "shell/main.h"

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetExceptionSink([this](const std::string& M) { Errors.push_back(M); });
    SetMessageSink([this](const std::string& M) { Messages.push_back(M); });
    EditorInitialization();
    Form = new TForm1;
    Form1 = Form;
    Form->IdleTimer->stop();
  }
  void TearDown() override {
    Form->GameItemClick();
    delete Form;
    EditorFinalization();
    SetMessageSink({});
    SetExceptionSink({});
    EXPECT_TRUE(Errors.empty()) << Errors.front();
  }

  void FrameAt(uint32_t Tick) {
    Clock.Set(Tick);
    Form->AppIdle();
  }

  ManualClock Clock{100000};
  std::vector<std::string> Errors;
  std::vector<std::string> Messages;
  TForm1* Form = nullptr;
};

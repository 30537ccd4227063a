// The new-phase dialog and the main window's command that runs it, driven on
// the offscreen platform by timers that fill the modal dialog and press its
// buttons.
#include "editor/NewPhase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "captions.h"
#include "fighter/fighter.h"
#include "platform/guard.h"
#include "platform/message_box.h"
#include "platform/tick.h"
#include "shared/common.h"
#include "shared/phases.h"
#include "shell/main.h"
#include "window_fixture.h"

namespace {

// Each test starts the window's new-phase command, which does not return while its modal dialog is
// open, so the steps inside the dialog are handed to RunNewPhase as a function. A timer queued
// before the command runs that function from the dialog's own event loop. Once the command has
// returned, the tests compare the phase library, the window's phase box and the edited figure with
// their state before it. Refusals are read from the list of message texts. The dialog is built on
// the main window, so it is created after the window and destroyed before it.
class NewPhaseTest : public WindowTest {
 protected:
  // The base SetUp has to run first, because Form2 is constructed on Form. EditItemClick comes
  // last, so each test starts with the window already switched by that command.
  void SetUp() override {
    WindowTest::SetUp();
    Form2 = new TForm2(Form);
    Form->EditItemClick();
  }
  // Form2 goes while the Form it was built on still exists; in the other order it would outlive
  // its window. Clearing the pointer leaves no stale address for the next test.
  void TearDown() override {
    delete Form2;
    Form2 = nullptr;
    WindowTest::TearDown();
  }

  // Runs the command; Drive acts on the open dialog. Should the dialog still
  // be open afterwards, it is cancelled so the test cannot hang.
  void RunNewPhase(const std::function<void(TForm2*)>& Drive) {
    // The timer is bound to this local object. If the command returned without running an event
    // loop, destroying Context would cancel the timer, and the lambda could not fire later with
    // references to dead locals.
    QObject Context;
    bool Driven = false;
    // The zero timer has to be queued before NewPhaseClick, since that call blocks. It fires as
    // soon as the modal loop handles events.
    QTimer::singleShot(0, &Context, [&] {
      Driven = true;
      EXPECT_TRUE(Form2->isVisible()) << "shown modally";
      Drive(Form2);
      // A failed ASSERT inside Drive returns from Drive alone, so control still arrives here and
      // the dialog is closed.
      if (Form2->isVisible()) {
        StayedOpen = true;
        Form2->Button2->click();
      }
    });
    Form->NewPhaseClick();
    // Without this check a command that opened no dialog would pass quietly, since none of the
    // expectations inside Drive would have run.
    EXPECT_TRUE(Driven);
  }

  // A null argument leaves its field as it stands, while an empty string clears it. Count and time
  // go into the edit as text, not through SetValue, so a test can enter what a user could type,
  // such as "" or "-3".
  static void Fill(TForm2* D, const char* Name, const char* Count, const char* Time) {
    if (Name != nullptr) D->Name->setText(QString::fromUtf8(Name));
    if (Count != nullptr) D->NumPos->Edit->setText(QString::fromUtf8(Count));
    if (Time != nullptr) D->PosTime->Edit->setText(QString::fromUtf8(Time));
  }

  // It is not reset between runs, so one check at the end of a test covers all the dialogs that
  // test opened.
  bool StayedOpen = false;
};

const char* const TakenName = "There is a phase with the same name. Choose another name.";

TEST_F(NewPhaseTest, DialogHasItsCaptionSizeAndControls) {
  EXPECT_EQ(Form2->windowTitle(), "New phase options");
  EXPECT_EQ(Form2->size(), QSize(243, 162));
  const struct {
    // A null Text marks a control without a caption of its own; for those the place alone is
    // compared.
    QWidget* W;
    QRect Place;
    const char* Text;
  } Controls[] = {
      {Form2->Label3, {48, 16, 59, 13}, "Phase name"},
      {Form2->Name, {112, 12, 121, 21}, nullptr},
      {Form2->Label1, {16, 44, 88, 13}, "Number of position"},
      {Form2->NumPos, {112, 40, 53, 22}, nullptr},
      {Form2->Label2, {32, 72, 73, 13}, "Time delay (ms)"},
      {Form2->PosTime, {112, 68, 53, 22}, nullptr},
      {Form2->Button1, {24, 120, 75, 25}, "Ok"},
      {Form2->Button2, {112, 120, 75, 25}, "Cancel"},
  };
  for (const auto& C : Controls) {
    ASSERT_NE(C.W, nullptr);
    if (qobject_cast<QLabel*>(C.W) != nullptr) {
      // A label keeps its left and top; a wider face grows it to the right.
      EXPECT_EQ(C.W->pos(), C.Place.topLeft()) << C.Text;
      EXPECT_GE(C.W->width(), C.Place.width()) << C.Text;
      EXPECT_GE(C.W->height(), C.Place.height()) << C.Text;
    } else {
      EXPECT_EQ(C.W->geometry(), C.Place) << C.Place.x() << "," << C.Place.y();
    }
    if (C.Text == nullptr) continue;
    if (auto* L = qobject_cast<QLabel*>(C.W)) {
      EXPECT_EQ(L->text().toStdString(), C.Text);
    }
    if (auto* B = qobject_cast<QPushButton*>(C.W)) {
      EXPECT_EQ(B->text().toStdString(), C.Text);
      EXPECT_FALSE(B->isDefault() || B->autoDefault()) << C.Text << ": Enter means nothing";
    }
  }
  // A limit of 0 does not bound the count here: with the same MaxValue of 0, counts of 10 and 1000
  // are accepted by later tests. The range 1 to 1000 is therefore enforced when Ok is pressed, not
  // by the control.
  EXPECT_EQ(Form2->NumPos->MinValue, 0);
  EXPECT_EQ(Form2->NumPos->MaxValue, 0);
  Form2->PosTime->SetValue(-70000);
  EXPECT_EQ(Form2->PosTime->Value(), -70000) << "unbounded";
  Form2->PosTime->Edit->setText(QStringLiteral("x"));
  EXPECT_EQ(Form2->PosTime->Value(), 0) << "no number reads as 0";
}

TEST_F(NewPhaseTest, EveryCaptionShowsWholeInTheFaceShown) {
  Form2->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
  // ADD_FAILURE does not stop the test, so one run lists each caption that is cut.
  for (const std::string& C : CutCaptions(Form2)) ADD_FAILURE() << C;
  Form2->hide();
}

// The dialog opens on the first control of its tab order, the count.
TEST_F(NewPhaseTest, TheDialogOpensWithTheFocusOnTheCount) {
  bool OnCount = false;
  RunNewPhase([&](TForm2* D) {
    // A widget reports focus only while its window is the active one, so activation has to be
    // waited for before asking.
    ASSERT_TRUE(QTest::qWaitForWindowActive(D));
    OnCount = D->NumPos->hasFocus();
    D->Button2->click();
  });
  EXPECT_TRUE(OnCount);
}

TEST_F(NewPhaseTest, OkWithThePresetsAddsTenPositionsOf200AndShowsTheNewPhase) {
  // New phases are appended, so the old count is also the index of the phase about to be added,
  // both in the library and in PhaseBox.
  const int32_t Before = PhaseLib->Count();
  RunNewPhase([](TForm2* D) {
    EXPECT_EQ(D->Name->text(), "Unknown");
    EXPECT_EQ(D->NumPos->Value(), 10);
    EXPECT_EQ(D->PosTime->Value(), 200);
    D->Button1->click();
  });
  EXPECT_FALSE(StayedOpen);
  ASSERT_EQ(PhaseLib->Count(), Before + 1);
  PPhase P = PhaseLib->Items(Before);
  EXPECT_EQ(P->Name, "Unknown");
  ASSERT_EQ(P->Number, 10);
  // The count and time apply to the whole phase: each of the ten positions has a time of 200 and
  // the same starting pose.
  for (const TPhasePosition& Pos : P->Positions) {
    EXPECT_EQ(Pos.Time, 200);
    EXPECT_TRUE(std::equal(std::begin(Pos.Points), std::end(Pos.Points), NewPositionPose));
  }
  EXPECT_EQ(Form->PhaseBox->count(), Before + 1);
  EXPECT_EQ(Form->PhaseBox->currentIndex(), Before);
  EXPECT_EQ(Form->PhaseBox->currentText(), "Unknown");
  // The pointers are compared, so the figure must use the library's own phase and not an equal
  // copy.
  EXPECT_EQ(EditFighter->Phase, P);
  EXPECT_EQ(EditFighter->PosIndex, 0);
  EXPECT_EQ(Form->PhasePos->text(), "0");
  EXPECT_EQ(Form->TimeCtrl->Value(), 200);
  EXPECT_EQ(EditFighter->X, 100) << "selecting the item ran no phase choice";
  EXPECT_EQ(EditFighter->Y, 240);
  // The addresses are compared here as well: the head knot must refer to the point inside the
  // figure's own Pos.
  EXPECT_EQ(Knots[ptHead]->Point, &EditFighter->Pos.Points[ptHead]);

  // Qt sends textActivated for a user's choice and not when code changes the current item. The
  // figure therefore stayed at 100, 240 until now, and emitting the signal by hand moves it to
  // 300, 226.
  emit Form->PhaseBox->textActivated(QStringLiteral("Unknown"));
  EXPECT_EQ(EditFighter->X, 300) << "choosing it again puts it where every phase is shown";
  EXPECT_EQ(EditFighter->Y, 226);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(NewPhaseTest, ATakenNameIsRefusedUntilChangedAndOnlyTheExactNameCounts) {
  // The first run adds "Unknown", so pressing Ok on the unchanged presets in the second run meets
  // a taken name.
  RunNewPhase([](TForm2* D) { D->Button1->click(); });
  const int32_t Before = PhaseLib->Count();
  RunNewPhase([this, Before](TForm2* D) {
    D->Button1->click();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages.front(), TakenName);
    EXPECT_TRUE(D->isVisible()) << "the dialog stays open";
    EXPECT_EQ(D->focusWidget(), D->Name);
    EXPECT_EQ(D->Name->text(), "Unknown") << "values as typed";
    EXPECT_EQ(PhaseLib->Count(), Before);
    // This differs from the existing "BasicPos" in case alone, and it is accepted.
    Fill(D, "basicpos", nullptr, nullptr);
    D->Button1->click();
  });
  EXPECT_FALSE(StayedOpen);
  ASSERT_EQ(PhaseLib->Count(), Before + 1);
  EXPECT_EQ(PhaseLib->Items(Before)->Name, "basicpos");
  EXPECT_NE(PhaseLib->Find("BasicPos"), PhaseLib->Find("basicpos"));
  // Still one message: the second press of Ok raised none.
  EXPECT_EQ(Messages.size(), 1u);
}

TEST_F(NewPhaseTest, CancellingAddsNothingAfterARefusalOrEdits) {
  const int32_t Before = PhaseLib->Count();
  const int32_t Items = Form->PhaseBox->count();
  TFighter* Shown = EditFighter;
  const PPhase Phase = EditFighter->Phase;
  // Four ways out: a refusal followed by Cancel, edits followed by Cancel, the close box, and Esc
  // followed by Cancel. Each has to leave the dialog closed by itself, or StayedOpen reports it.
  const std::vector<std::function<void(TForm2*)>> Ways = {
      [](TForm2* D) {
        Fill(D, "BasicPos", nullptr, nullptr);
        D->Button1->click();
        D->Button2->click();
      },
      [](TForm2* D) {
        Fill(D, "Fresh", "3", "50");
        D->Button2->click();
      },
      [](TForm2* D) {
        Fill(D, "Fresh", nullptr, nullptr);
        D->close();
      },
      [](TForm2* D) {
        // Esc means nothing to the dialog: it stays open and is cancelled.
        QTest::keyClick(D, Qt::Key_Escape);
        EXPECT_TRUE(D->isVisible());
        D->Button2->click();
      },
  };
  for (const auto& Way : Ways) RunNewPhase(Way);
  EXPECT_FALSE(StayedOpen);
  EXPECT_EQ(PhaseLib->Count(), Before);
  EXPECT_EQ(Form->PhaseBox->count(), Items);
  EXPECT_EQ(EditFighter, Shown);
  EXPECT_EQ(EditFighter->Phase, Phase);
  EXPECT_EQ(Messages.size(), 1u) << "the refusal only";
}

// The same Form2 object is shown twice, so values typed before a cancel would still be there if
// the command did not set the presets again.
TEST_F(NewPhaseTest, EveryShowingStartsFromThePresets) {
  RunNewPhase([](TForm2* D) {
    Fill(D, "Fresh", "3", "50");
    D->Button2->click();
  });
  RunNewPhase([](TForm2* D) {
    EXPECT_EQ(D->Name->text(), "Unknown");
    EXPECT_EQ(D->NumPos->Value(), 10);
    EXPECT_EQ(D->PosTime->Value(), 200);
    D->Button2->click();
  });
}

TEST_F(NewPhaseTest, APhaseOfOnePositionIsShownAndPlayed) {
  RunNewPhase([](TForm2* D) {
    Fill(D, "Single", "1", "40");
    D->Button1->click();
  });
  PPhase P = PhaseLib->Find("Single");
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Number, 1);
  EXPECT_EQ(EditFighter->Phase, P);
  EXPECT_EQ(Form->TimeCtrl->Value(), 40);
  ManualClock Clock(10000);
  EditFighter->StepTick = 10000;
  Form->AnimateBtn->click();
  // Seven frames 50 ms apart. With a delay of 40 ms a step falls due between frames, and with one
  // position each step has to wrap from index 0 back to index 0.
  for (uint32_t T = 10000; T <= 10300; T += 50) {
    Clock.Set(T);
    Form->AppIdle();
    EXPECT_EQ(EditFighter->PosIndex, 0);
    EXPECT_EQ(Form->PhasePos->text(), "0");
  }
  EXPECT_GT(EditFighter->StepTick, 10000u) << "it did step, back to its only position";
  // Neither button may move the index off the only position there is.
  Form->SpeedButton4->click();
  Form->SpeedButton3->click();
  EXPECT_EQ(EditFighter->PosIndex, 0);
}

TEST_F(NewPhaseTest, ALongNameIsCutToTheStoredLengthBeforeTheTestAndUse) {
  const std::string Long = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
  // Long has 30 characters, of which the first 24 are kept.
  const std::string Stored = Long.substr(0, 24);
  RunNewPhase([&](TForm2* D) {
    Fill(D, Long.c_str(), "2", nullptr);
    D->Button1->click();
  });
  ASSERT_NE(PhaseLib->Find(Stored), nullptr);
  EXPECT_EQ(EditFighter->Phase, PhaseLib->Find(Stored));
  EXPECT_EQ(Form->PhaseBox->currentText().toStdString(), Stored);
  const int32_t Before = PhaseLib->Count();
  RunNewPhase([&](TForm2* D) {
    // 29 characters here, but the first 24 equal Stored, so the name collides. A test made on the
    // uncut text would have let a second phase of the same stored name in.
    Fill(D, (Stored + "other").c_str(), "2", nullptr);
    D->Button1->click();
    EXPECT_TRUE(D->isVisible()) << "the same name once cut";
    D->Button2->click();
  });
  EXPECT_EQ(PhaseLib->Count(), Before);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages.front(), TakenName);

  // Cut on whole characters: 23 letters and a two-byte one do not fit in 24 bytes.
  RunNewPhase([&](TForm2* D) {
    D->Name->setText(QString::fromStdString(Long.substr(0, 23)) + QChar(0xE9));
    D->Button1->click();
  });
  EXPECT_NE(PhaseLib->Find(Long.substr(0, 23)), nullptr);

  // A character outside the basic plane is two UTF-16 units: both go, or the
  // name would end in half a character.
  RunNewPhase([&](TForm2* D) {
    // 21 letters and a four-byte character make 25 bytes, one too many, so the whole character
    // goes and 21 letters remain.
    D->Name->setText(QString::fromStdString(Long.substr(0, 21)) + QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(D->PhaseName(), Long.substr(0, 21));
    D->Button1->click();
  });
  EXPECT_NE(PhaseLib->Find(Long.substr(0, 21)), nullptr);
}

// The empty text reads as 0 and so is refused with the same message as "0".
TEST_F(NewPhaseTest, ACountBelowOneIsRefusedAndNeverReachesTheLibrary) {
  const int32_t Before = PhaseLib->Count();
  for (const char* Count : {"0", "-3", ""}) {
    Messages.clear();
    RunNewPhase([&](TForm2* D) {
      Fill(D, "Empty", Count, nullptr);
      D->Button1->click();
      EXPECT_TRUE(D->isVisible()) << '"' << Count << '"';
      ASSERT_EQ(Messages.size(), 1u) << '"' << Count << '"';
      EXPECT_EQ(Messages.front(), "The number of positions must be at least 1.");
      D->Button2->click();
    });
    EXPECT_EQ(PhaseLib->Count(), Before) << '"' << Count << '"';
  }
  EXPECT_FALSE(StayedOpen);
}

// The editor draws every position of the shown phase in each frame; beyond
// 1000 it could no longer follow the mouse, and far beyond the memory runs out.
TEST_F(NewPhaseTest, ACountAboveWhatTheEditorCanShowIsRefusedAndTheDialogStaysOpen) {
  const int32_t Before = PhaseLib->Count();
  // 2000000000 still fits in a 32-bit integer, so it is refused for its size and not for being
  // unreadable. 1001 and the 1000 accepted below mark the two sides of the limit.
  for (const char* Count : {"1001", "1000000", "2000000000"}) {
    Messages.clear();
    RunNewPhase([&](TForm2* D) {
      Fill(D, "Huge", Count, nullptr);
      D->Button1->click();
      EXPECT_TRUE(D->isVisible()) << Count;
      ASSERT_EQ(Messages.size(), 1u) << Count;
      EXPECT_EQ(Messages.front(), "The number of positions must be at most 1000.");
      EXPECT_EQ(D->NumPos->Edit->text().toStdString(), Count) << "kept as typed";
      D->Button2->click();
    });
    EXPECT_EQ(PhaseLib->Count(), Before) << Count;
    EXPECT_EQ(PhaseLib->Find("Huge"), nullptr) << Count;
  }
  EXPECT_TRUE(Errors.empty());
  Messages.clear();
  RunNewPhase([&](TForm2* D) {
    Fill(D, "Largest", "1000", nullptr);
    D->Button1->click();
  });
  ASSERT_NE(PhaseLib->Find("Largest"), nullptr);
  EXPECT_EQ(PhaseLib->Find("Largest")->Number, 1000);
  EXPECT_EQ(EditFighter->Phase, PhaseLib->Find("Largest"));
  EXPECT_TRUE(Messages.empty());
  EXPECT_FALSE(StayedOpen);
}

TEST_F(NewPhaseTest, AnyWholeNumberIsAcceptedAsTheTime) {
  RunNewPhase([](TForm2* D) {
    Fill(D, "Instant", "2", "0");
    D->Button1->click();
  });
  PPhase P = PhaseLib->Find("Instant");
  ASSERT_NE(P, nullptr);
  // The last position is checked as well as the count being accepted: a time of 0 is stored as 0
  // and not replaced by the preset 200.
  EXPECT_EQ(P->Positions[1].Time, 0);
}

}  // namespace

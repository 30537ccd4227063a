// The main window's editor mode on the offscreen platform: entering and
// leaving, the tool bar, the position buttons, the time control, playback on
// a manual clock, and the editor frame.
#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../core/file_faults.h"
#include "editor/NewPhase.h"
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

// Returns a reference to the live back canvas, which later frames draw over. A test that compares
// two frames must copy the result into a QImage of its own first.
const QImage& BackImage() { return *BackCanvas->Target(); }
const QImage& BackgroundImage() { return *BackgroundCanvas->Target(); }

class EditorModeTest : public WindowTest {
 protected:
  void TearDown() override {
    // The tests pass the override the address of a TPoint in their own body, which is gone by now,
    // so it is cleared before the base class takes the window down.
    SetCursorOverride(nullptr);
    // A global that outlives the window: the view switch test ends with the lock button down, and
    // the next test would inherit that state.
    LockChildren = false;
    WindowTest::TearDown();
  }

  // A phase of the library with one position per time, shown in the editor.
  PPhase AddAndShow(const std::string& Name, std::vector<int32_t> Times) {
    // Callers must have entered the editor first, since showing the phase needs the figure, and
    // must pass at least one time if they go on to read a position. The delay given here is a
    // placeholder, as the loop overwrites each time.
    PhaseLib->AddPhase(Name, static_cast<int32_t>(Times.size()), 0);
    PPhase P = PhaseLib->Find(Name);
    for (size_t I = 0; I < Times.size(); ++I) {
      // Written straight into the library, past the time control, so a test can plant values
      // outside the control's range, such as 5000 or 5.
      P->Positions[I].Time = Times[I];
      // Distinct poses, so a drawn position can be told from another.
      P->Positions[I].Points[ptHead].X += static_cast<int32_t>(I) * 10;
    }
    Form->PhaseBox->addItem(QString::fromStdString(Name));
    // Setting the exact name is what makes the editor show the phase, at position 0. It therefore
    // comes last, after the times and poses are in place. P stays a pointer into the library, so
    // callers see the editor's changes through it.
    Form->PhaseBox->setEditText(QString::fromStdString(Name));
    return P;
  }

  // Reads the stored time through the figure's phase. EditFighter->Pos.Time is the separate value
  // of the position being edited, and some tests check both to show that they stay in step. The
  // editor must be active and Index must lie within the phase.
  int32_t LibraryTime(int32_t Index) const {
    return EditFighter->Phase->Positions[static_cast<size_t>(Index)].Time;
  }

};

TEST_F(EditorModeTest, EnteringAndLeavingSwitchTheFaceOnceEvenWhenRepeated) {
  Form->EditItemClick();
  // Kept so that the second click can be told apart from one that replaces the figure: the pointer
  // must stay the same.
  TFighter* First = EditFighter;
  ASSERT_NE(First, nullptr);
  Form->EditItemClick();
  EXPECT_EQ(EditFighter, First) << "no second figure";
  EXPECT_EQ(EditMode, 1);
  // Entering moves the frame and the arena down by 20 pixels, from 8 to 28 and from 12 to 32, to
  // make room for the tool bar. Their sizes stay as they are.
  EXPECT_EQ(Form->Bevel1->geometry(), QRect(8, 28, 609, 258));
  EXPECT_EQ(Form->FrontBuff->geometry(), QRect(12, 32, 600, 250));
  EXPECT_FALSE(Form->EditBar->isHidden());
  EXPECT_FALSE(Form->HorScrBar->isHidden());
  EXPECT_FALSE(Form->VertScrBar->isHidden());
  EXPECT_FALSE(Form->SmallRect->isHidden());
  EXPECT_TRUE(Form->banner->isHidden());
  EXPECT_FALSE(Form->Label1->isHidden());

  // An assertion, because the loop below indexes the box and the library with the same number. The
  // names must also come in the library's order.
  ASSERT_EQ(Form->PhaseBox->count(), PhaseLib->Count());
  for (int32_t I = 0; I < PhaseLib->Count(); ++I)
    EXPECT_EQ(Form->PhaseBox->itemText(I).toStdString(), PhaseLib->Items(I)->Name);
  EXPECT_EQ(Form->PhaseBox->currentText(), "BasicPos");
  EXPECT_EQ(EditFighter->Phase, PhaseLib->Find("BasicPos"));
  EXPECT_EQ(EditFighter->PosIndex, 0);
  EXPECT_EQ(Form->PhasePos->text(), "0");
  // The control shows only 10 to 2000, so the expected value is the library's time brought into
  // that range rather than the raw time.
  EXPECT_EQ(Form->TimeCtrl->Value(), std::clamp(LibraryTime(0), 10, 2000));
  EXPECT_FALSE(Playing);

  // Leaving twice must be as harmless as entering twice: by the second click the figure is already
  // gone and the geometry already restored.
  Form->GameItemClick();
  Form->GameItemClick();
  EXPECT_EQ(EditMode, 0);
  EXPECT_EQ(EditFighter, nullptr);
  EXPECT_EQ(Form->Bevel1->geometry(), QRect(8, 8, 609, 258));
  EXPECT_EQ(Form->FrontBuff->geometry(), QRect(12, 12, 600, 250));
  EXPECT_TRUE(Form->EditBar->isHidden());
  EXPECT_TRUE(Form->HorScrBar->isHidden());
  EXPECT_TRUE(Form->VertScrBar->isHidden());
  EXPECT_TRUE(Form->SmallRect->isHidden());
  EXPECT_FALSE(Form->banner->isHidden());
}

TEST_F(EditorModeTest, MenuCarriesTheModeCommandsBeforeExit) {
  const QList<QAction*> Items = Form->MainMenu1->actions();
  const qsizetype Edit = Items.indexOf(Form->EditItem);
  const qsizetype Game = Items.indexOf(Form->GameItem);
  // indexOf gives -1 for an action that is not in the menu, so both are checked before their
  // places are compared.
  ASSERT_GE(Edit, 0);
  ASSERT_GE(Game, 0);
  EXPECT_LT(Items.indexOf(Form->Visit1), Edit);
  EXPECT_LT(Game, Items.indexOf(Form->Exit1));
  for (QAction* A : {Form->EditItem, Form->GameItem}) EXPECT_TRUE(A->shortcut().isEmpty());
  // Triggering the actions, rather than calling the handlers as other tests do, shows that the
  // menu is really connected to the mode switch.
  Form->EditItem->trigger();
  EXPECT_EQ(EditMode, 1);
  Form->GameItem->trigger();
  EXPECT_EQ(EditMode, 0);
}

TEST_F(EditorModeTest, ToolBarHoldsItsControlsLeftToRightWithTheirHintsAndStartStates) {
  EXPECT_EQ(Form->EditBar->geometry(), QRect(0, 0, 623, 25));
  const struct {
    QWidget* W;
    const char* Hint;
    int Width;  // 0: a speed button, 23 by 22
  } Bar[] = {
      {Form->Panel1, "", 9},
      {Form->NewPhase, "Create animation phase", 0},
      {Form->SavePhases, "Save animations", 0},
      {Form->SpeedButton5, "Delete phase from library", 0},
      {Form->PhaseBox, "Chose an animation", 145},
      {Form->SpeedButton1, "First position", 0},
      {Form->SpeedButton2, "Previous position", 0},
      {Form->PhasePos, "Current position", 27},
      {Form->SpeedButton3, "Next position", 0},
      {Form->SpeedButton4, "Last position", 0},
      {Form->SpeedButton6, "Insert position", 0},
      {Form->SpeedButton7, "Delete position", 0},
      {Form->Panel2, "", 29},
      {Form->TimeCtrl, "Time delay for curren pos", 52},
      {Form->AnimateBtn, "Play animation", 0},
      {Form->StopBtn, "Stop animation", 0},
      {Form->TraectoryBtn, "Show traectory", 0},
      {Form->MarkersBtn, "Edit control points", 0},
      {Form->PointTrBtn, "Show point traectory", 0},
      {Form->LockButton, "Lock child knots to parent when moving", 0},
  };
  // The first x the next control may start at. QRect::right() is the last column inside the
  // rectangle, hence the 1 added below: a control at x 0 and 9 wide has right() 8, so the next may
  // start at 9. Gaps are allowed, overlaps are not.
  int Right = 0;
  for (const auto& C : Bar) {
    ASSERT_NE(C.W, nullptr) << C.Hint;
    EXPECT_EQ(C.W->parentWidget(), Form->EditBar) << C.Hint;
    EXPECT_EQ(C.W->toolTip().toStdString(), C.Hint);
    EXPECT_GE(C.W->x(), Right) << C.Hint << ": left to right, no overlap";
    Right = C.W->geometry().right() + 1;
    // A width in the table marks a control that is not a speed button, so the checks on size,
    // flatness and picture are skipped for it.
    if (C.Width != 0) {
      EXPECT_EQ(C.W->width(), C.Width) << C.Hint;
      continue;
    }
    auto* B = qobject_cast<QToolButton*>(C.W);
    ASSERT_NE(B, nullptr) << C.Hint;
    EXPECT_EQ(B->size(), QSize(23, 22)) << C.Hint;
    EXPECT_TRUE(B->autoRaise()) << C.Hint << ": flat";
    EXPECT_TRUE(!B->text().isEmpty() || !B->icon().isNull()) << C.Hint << ": a caption or a picture";
  }
  // After the loop this is the end of the last control, which must still fit in the 623 pixels of
  // the bar.
  EXPECT_LE(Right, 623);
  EXPECT_TRUE(Form->PhaseBox->isEditable());
  EXPECT_TRUE(Form->PhasePos->isReadOnly());
  EXPECT_EQ(Form->Panel2->text(), "Time");
  EXPECT_EQ(Form->TimeCtrl->MinValue, 10);
  EXPECT_EQ(Form->TimeCtrl->MaxValue, 2000);
  EXPECT_EQ(Form->TimeCtrl->Value(), 10);

  EXPECT_EQ(Form->TraectoryBtn->text(), "Tr");
  EXPECT_TRUE(Form->TraectoryBtn->font().bold());
  EXPECT_EQ(Form->MarkersBtn->text(), "E");
  EXPECT_TRUE(Form->MarkersBtn->font().bold());
  EXPECT_EQ(Form->MarkersBtn->font().pixelSize(), 16);
  EXPECT_EQ(Form->MarkersBtn->palette().color(QPalette::ButtonText), QColor(Qt::yellow));
  const struct {
    QToolButton* B;
    bool Down;
  } States[] = {{Form->AnimateBtn, false}, {Form->StopBtn, true},    {Form->TraectoryBtn, true},
                {Form->MarkersBtn, true},  {Form->PointTrBtn, true}, {Form->LockButton, false}};
  for (const auto& S : States) {
    EXPECT_TRUE(S.B->isCheckable()) << S.B->toolTip().toStdString();
    EXPECT_EQ(S.B->isChecked(), S.Down) << S.B->toolTip().toStdString();
  }
  // Play and stop share one exclusive group, so pressing one releases the other. The trajectory
  // button belongs to no group and toggles by itself.
  EXPECT_TRUE(Form->PlayGroup->exclusive());
  EXPECT_EQ(Form->AnimateBtn->group(), Form->StopBtn->group());
  EXPECT_EQ(Form->TraectoryBtn->group(), nullptr);

  const struct {
    QScrollBar* Bar;
    int Max, Page, Small, Start;
  } Bars[] = {{Form->HorScrBar, 300, 100, 5, 0}, {Form->VertScrBar, 250, 125, 5, 250}};
  for (const auto& B : Bars) {
    EXPECT_EQ(B.Bar->minimum(), 0);
    EXPECT_EQ(B.Bar->maximum(), B.Max) << "every position up to Max is reachable";
    // The page step is checked apart from the trough click below, because the two differ here: the
    // page step is 100 or 125, while the click moves the value by 1.
    EXPECT_EQ(B.Bar->pageStep(), B.Page);
    EXPECT_EQ(B.Bar->singleStep(), B.Small);
    EXPECT_EQ(B.Bar->value(), B.Start);
    EXPECT_EQ(B.Bar->focusPolicy(), Qt::NoFocus);
    // A click in the trough is the large change, 1, not a page.
    B.Bar->setValue(100);
    // From 100, one page up gives 101, two pages down give 99, and one single step up gives 104.
    // The value 100 lies well inside both ranges, so no end of a bar cuts a step short.
    B.Bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(B.Bar->value(), 101);
    B.Bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    B.Bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(B.Bar->value(), 99);
    B.Bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(B.Bar->value(), 104) << "the small change stays 5";
    B.Bar->setValue(B.Start);
  }
}

TEST_F(EditorModeTest, EveryCaptionlessButtonShowsAPictureOfItsOwn) {
  std::vector<QImage> Seen;
  // Direct children only, so that buttons nested inside a compound control on the bar are not
  // counted.
  for (QToolButton* B : Form->EditBar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    if (!B->text().isEmpty()) continue;
    // All pictures are brought to one size and one format, so the alpha test reads real
    // transparency and two images compare by their pixels.
    const QImage Picture = B->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    const std::string Hint = B->toolTip().toStdString();
    ASSERT_EQ(Picture.size(), QSize(16, 16)) << Hint;
    int Inked = 0;
    for (int Y = 0; Y < 16; ++Y)
      for (int X = 0; X < 16; ++X) Inked += qAlpha(Picture.pixel(X, Y)) != 0;
    // More than 8 of the 256 pixels must be drawn, which rules out an empty picture, and fewer
    // than all of them, which rules out a filled square.
    EXPECT_GT(Inked, 8) << Hint;
    EXPECT_LT(Inked, 16 * 16) << Hint << ": drawn on a clear ground";
    // Each picture is compared with all those before it, so a picture used twice fails at its
    // second button.
    for (const QImage& Other : Seen) EXPECT_NE(Picture, Other) << Hint;
    Seen.push_back(Picture);
  }
  // The bar has 15 speed buttons, and two of them, "Tr" and "E", carry captions instead of
  // pictures.
  EXPECT_EQ(Seen.size(), 13u);
}

TEST_F(EditorModeTest, EveryCaptionOfTheToolBarShowsWholeInTheFaceShown) {
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
  Form->EditItemClick();
  // CutCaptions lists the captions that do not fit. Each one becomes a failure of its own, so one
  // run names them all, and an empty list passes.
  for (const std::string& C : CutCaptions(Form->EditBar)) ADD_FAILURE() << C;
}

TEST_F(EditorModeTest, ViewSwitchesFollowTheirButtonsAcrossModeSwitches) {
  Form->EditItemClick();
  const struct {
    QToolButton* B;
    bool* Flag;
  } Cases[] = {{Form->TraectoryBtn, &ShowTrajectory},
               {Form->MarkersBtn, &EditKnots},
               {Form->PointTrBtn, &ShowKnotPath},
               {Form->LockButton, &LockChildren}};
  for (const auto& C : Cases) {
    // The start state is read from the button, not assumed, because some of these buttons start
    // down and others start up.
    const bool Before = C.B->isChecked();
    C.B->click();
    EXPECT_EQ(*C.Flag, !Before) << C.B->toolTip().toStdString();
    C.B->click();
    EXPECT_EQ(*C.Flag, Before) << C.B->toolTip().toStdString();
    // The third click leaves each switch opposite to its start state. A mode switch that put the
    // defaults back into only the flags or only the buttons would then show up below.
    C.B->click();
  }
  Form->GameItemClick();
  Form->EditItemClick();
  for (const auto& C : Cases) EXPECT_EQ(*C.Flag, C.B->isChecked()) << C.B->toolTip().toStdString();
}

TEST_F(EditorModeTest, PositionButtonsStopAtTheEndsAndRefreshTheReadouts) {
  Form->EditItemClick();
  AddAndShow("Three", {100, 200, 300});
  // An arbitrary mark: it must still be there after all the clicks, which shows that stepping by
  // hand does not restart the playback timing.
  EditFighter->StepTick = 4242;
  // The first step asks for the position before 0 and stays at 0; the fourth asks for the one
  // after 2 and stays at 2. Neither end wraps round, unlike playback, which goes from the last
  // position to the first.
  const struct {
    QToolButton* B;
    int32_t Index;
  } Steps[] = {{Form->SpeedButton2, 0}, {Form->SpeedButton3, 1}, {Form->SpeedButton3, 2},
               {Form->SpeedButton3, 2}, {Form->SpeedButton1, 0}, {Form->SpeedButton4, 2},
               {Form->SpeedButton2, 1}};
  for (const auto& S : Steps) {
    S.B->click();
    const std::string Hint = S.B->toolTip().toStdString();
    EXPECT_EQ(EditFighter->PosIndex, S.Index) << Hint;
    EXPECT_EQ(Form->PhasePos->text().toInt(), S.Index) << Hint;
    EXPECT_EQ(Form->TimeCtrl->Value(), (S.Index + 1) * 100) << Hint;
  }
  EXPECT_EQ(EditFighter->StepTick, 4242u) << "the buttons leave the step tick alone";
}

// Away from the tick counter's wrap and with the wrap in the middle of it.
TEST_F(EditorModeTest, PlaybackShowsEachPositionOnceMoreThanItsTimeHasPassed) {
  Form->EditItemClick();
  AddAndShow("Three", {100, 200, 300});
  // The second start is 350 ticks short of the wrap, so the counter passes zero between the frames
  // at 302 and 602, while position 2 is shown. The expected positions are the same for both
  // starts, so elapsed time must be taken as an unsigned difference.
  for (uint32_t Start : {100000u, 0xFFFFFFFFu - 349}) {
    // The round before left the figure at position 1 with an old step tick, so both are set again
    // before play is clicked.
    EditFighter->SetPos(0);
    EditFighter->StepTick = Start;
    Form->AnimateBtn->click();
    EXPECT_TRUE(Playing);
    // A position gives way only when more than its time has passed, and the next one counts from
    // that frame. Position 0 lasts 100: still there at 100, gone at 101. Position 1 lasts 200: 101
    // + 200 = 301 holds, 302 moves on. Position 2 lasts 300: 602 holds, 603 returns to 0, and 704
    // shows 1 again.
    const struct {
      uint32_t Tick;
      int32_t Index;
    } Frames[] = {{100, 0}, {101, 1}, {301, 1}, {302, 2}, {602, 2}, {603, 0}, {704, 1}};
    for (const auto& F : Frames) {
      FrameAt(Start + F.Tick);
      EXPECT_EQ(EditFighter->PosIndex, F.Index) << Start << " + " << F.Tick;
      EXPECT_EQ(Form->PhasePos->text().toInt(), F.Index)
          << "the read-out follows, at " << Start << " + " << F.Tick;
      EXPECT_EQ(Form->TimeCtrl->Value(), (F.Index + 1) * 100) << Start << " + " << F.Tick;
    }
    Form->StopBtn->click();
    EXPECT_FALSE(Playing);
    // Far more than any position's time has passed, so a playback still running would have moved
    // on from position 1.
    FrameAt(Start + 100000);
    EXPECT_EQ(EditFighter->PosIndex, 1) << "stopped";
  }
}

TEST_F(EditorModeTest, PlaybackAfterALongPauseAdvancesOnePositionInTheFirstFrame) {
  Form->EditItemClick();
  AddAndShow("Three", {100, 200, 300});
  // The last step lies 400000 ticks before play is clicked. The click does not restart the timing,
  // so position 0 counts as overdue and the very first frame moves on.
  EditFighter->StepTick = 100000;
  Clock.Set(500000);
  Form->AnimateBtn->click();
  FrameAt(500000);
  EXPECT_EQ(EditFighter->PosIndex, 1);
  FrameAt(500000);
  EXPECT_EQ(EditFighter->PosIndex, 1) << "at most one position per frame";
  // The step at 500000 restarted the count and dropped the remaining delay. Position 1 lasts 200
  // ticks, so it gives way at 201.
  FrameAt(500201);
  EXPECT_EQ(EditFighter->PosIndex, 2);
}

TEST_F(EditorModeTest, OnlyAFullPhaseNameInThePhaseBoxShowsThatPhaseWithTheOriginReset) {
  Form->EditItemClick();
  PPhase Three = AddAndShow("Three", {100, 200, 300});
  ASSERT_EQ(EditFighter->Phase, Three);
  // Position 1 and the origin (50, 60) are marks: showing any phase puts back position 0 and (300,
  // 226), so a wrong match is noticed even if it shows the same phase again.
  Form->SpeedButton3->click();
  EditFighter->SetOrigin(50, 60);
  // Prefixes, a name in the wrong case and one with a trailing space: none of them equals a
  // library name exactly, so each must leave the figure as it is.
  for (const char* Partial : {"B", "Basic", "BasicPo", "basicpos", "BasicPos "}) {
    Form->PhaseBox->setEditText(QString::fromUtf8(Partial));
    EXPECT_EQ(EditFighter->Phase, Three) << Partial;
    EXPECT_EQ(EditFighter->PosIndex, 1) << Partial;
    EXPECT_EQ(EditFighter->X, 50) << Partial;
  }
  Form->PhaseBox->setEditText(QStringLiteral("BasicPos"));
  EXPECT_EQ(EditFighter->Phase, PhaseLib->Find("BasicPos"));
  EXPECT_EQ(EditFighter->PosIndex, 0);
  EXPECT_EQ(EditFighter->X, 300);
  EXPECT_EQ(EditFighter->Y, 226);
  EXPECT_EQ(Form->PhasePos->text(), "0");

  // Picking the item already shown runs it again.
  EditFighter->SetOrigin(50, 60);
  const int Index = Form->PhaseBox->findText(QStringLiteral("BasicPos"));
  Form->PhaseBox->setCurrentIndex(Index);
  // Qt emits textActivated for a user's pick but not for setCurrentIndex, so the signal is emitted
  // by hand. The text does not change here, so only this signal can bring the origin back.
  emit Form->PhaseBox->textActivated(QStringLiteral("BasicPos"));
  EXPECT_EQ(EditFighter->X, 300);
}

TEST_F(EditorModeTest, KeysTypedIntoThePhaseBoxShowAPhaseOnlyOnceItsWholeNameIsTyped) {
  Form->EditItemClick();
  PPhase Three = AddAndShow("Three", {100, 200, 300});
  QLineEdit* Edit = Form->PhaseBox->lineEdit();
  Edit->clear();
  QTest::keyClicks(Edit, QStringLiteral("Basic"));
  // An editable combo box completes inline by default, which would have turned "Basic" into a full
  // name and shown its phase too early.
  EXPECT_EQ(Edit->text(), "Basic") << "no name is completed for the user";
  EXPECT_EQ(EditFighter->Phase, Three);
  QTest::keyClicks(Edit, QStringLiteral("Pos"));
  EXPECT_EQ(EditFighter->Phase, PhaseLib->Find("BasicPos"));
}

// Typed into the phase box of the shown, focused window, as a user types: no
// name is completed, case counts, and neither Enter nor leaving the box looks
// a name up; only the exact name or a pick from the list shows a phase.
TEST_F(EditorModeTest, ThePhaseBoxShowsOnlyExactNamesTypedOrPickedInTheFocusedWindow) {
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
  Form->EditItemClick();
  // A second phase whose name differs from "BasicPos" only in case. Both are in the library and in
  // the box, so a lookup that ignored case could land on the wrong one.
  PhaseLib->AddPhase("basicpos", 2, 100);
  Form->PhaseBox->addItem(QStringLiteral("basicpos"));
  PPhase Three = AddAndShow("Three", {100, 200, 300});
  QLineEdit* Edit = Form->PhaseBox->lineEdit();
  const struct {
    const char* Typed;
    bool Enter, LeaveBox;
    const char* Shown;  // the phase shown afterwards
  } Cases[] = {
      {"Basic", false, false, "Three"},     {"Cr", false, false, "Three"},
      {"Basic", true, false, "Three"},      {"punchleft", true, false, "Three"},
      {"punchleft", false, true, "Three"},  {"crouch", true, true, "Three"},
      {"basicpos", true, false, "basicpos"}, {"BasicPos", true, true, "BasicPos"},
  };
  for (const auto& C : Cases) {
    // Puts "Three" back after a case that left other text in the box. The click on the next line
    // then moves it from position 0 to 1.
    Form->PhaseBox->setEditText(QStringLiteral("Three"));
    Form->SpeedButton3->click();  // position 1, so a second showing would show
    EditFighter->SetOrigin(50, 60);
    QTest::mouseClick(Edit, Qt::LeftButton);
    ASSERT_TRUE(Edit->hasFocus()) << C.Typed;
    Edit->selectAll();
    // With everything selected, one Backspace empties the box, so the keys that follow build the
    // name from nothing.
    QTest::keyClick(Edit, Qt::Key_Backspace);
    const bool Shows = std::string(C.Shown) != "Three";
    QTest::keyClicks(Edit, QString::fromUtf8(C.Typed));
    if (C.Enter) QTest::keyClick(Edit, Qt::Key_Return);
    if (C.LeaveBox) {
      Form->FrontBuff->setFocus();
      // Lets pending events run, so that anything done on losing the focus has happened before the
      // checks.
      QTest::qWait(0);
      EXPECT_FALSE(Edit->hasFocus()) << C.Typed;
    }
    // The text must stand exactly as typed, so neither Enter nor leaving may complete it or
    // correct its case.
    EXPECT_EQ(Edit->text().toStdString(), C.Typed) << C.Typed;
    EXPECT_EQ(EditFighter->Phase, PhaseLib->Find(C.Shown)) << C.Typed;
    // Shown once, when the whole name was typed; never again by Enter or by
    // leaving, which would take the figure back to position 0 and (300, 226).
    EXPECT_EQ(EditFighter->PosIndex, Shows ? 0 : 1) << C.Typed;
    EXPECT_EQ(EditFighter->X, Shows ? 300 : 50) << C.Typed;
  }

  // A pick from the list shows its phase, also the one already shown.
  for (const char* Picked : {"Crouch", "Crouch"}) {
    // Moved away before each pick. The second round picks the phase already shown, and only the
    // return of X to 300 proves that the pick had an effect.
    EditFighter->SetOrigin(50, 60);
    Form->PhaseBox->showPopup();
    QAbstractItemView* List = Form->PhaseBox->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(List->window()));
    const QModelIndex Item = List->model()->index(Form->PhaseBox->findText(Picked), 0);
    // The list may be longer than its popup. An item outside the viewport has no spot that can be
    // clicked, so it is scrolled into view before its rectangle is taken.
    List->scrollTo(Item);
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualRect(Item).center());
    EXPECT_EQ(EditFighter->Phase, PhaseLib->Find(Picked));
    EXPECT_EQ(EditFighter->X, 300);
  }
  EXPECT_NE(EditFighter->Phase, Three);
}

TEST_F(EditorModeTest, TimeControlShowsClampedTimesAndStoresThemOnlyWhenItsTextChanges) {
  Form->EditItemClick();
  // The control stores its value only when its text changes. Going from 300 to 5000, the text
  // turns from 300 to 2000 and 2000 is stored. Going from 2000 to 5000, the text reads 2000 before
  // and after, so the library keeps 5000. The same holds at the lower end for 5 after 300 and
  // after 10.
  const struct {
    int32_t Shown, Next, Control, Stored;
  } Cases[] = {{300, 5000, 2000, 2000}, {300, 5, 10, 10}, {2000, 5000, 2000, 5000}, {10, 5, 10, 5}};
  int N = 0;
  for (const auto& C : Cases) {
    // A new name for each case, so that every case gets a fresh phase whose times no earlier case
    // has touched.
    const std::string Name = "T" + std::to_string(N++);
    AddAndShow(Name, {C.Shown, C.Next});
    Form->SpeedButton3->click();
    EXPECT_EQ(Form->TimeCtrl->Value(), C.Control) << C.Shown << " then " << C.Next;
    EXPECT_EQ(LibraryTime(1), C.Stored) << C.Shown << " then " << C.Next;
    EXPECT_EQ(LibraryTime(0), C.Shown) << "position 0 is left alone";
  }
}

TEST_F(EditorModeTest, TypedTimesAreTakenAsTheyStandUntilTheFocusLeaves) {
  Form->EditItemClick();
  AddAndShow("Two", {100, 200});
  QLineEdit* Edit = Form->TimeCtrl->Edit;
  // While the field is being edited, a number is stored as it stands, even outside 10 to 2000.
  // Text that holds no number, such as an empty field or a lone minus sign, stores 10, the
  // control's minimum, and the text itself is left alone.
  const struct {
    const char* Text;
    int32_t Stored;
  } Typed[] = {{"5000", 5000}, {"7", 7}, {"", 10}, {"-", 10}, {"450", 450}};
  for (const auto& T : Typed) {
    Edit->setText(QString::fromUtf8(T.Text));
    EXPECT_EQ(Edit->text().toStdString(), T.Text);
    EXPECT_EQ(LibraryTime(0), T.Stored) << '"' << T.Text << '"';
    EXPECT_EQ(EditFighter->Pos.Time, T.Stored) << '"' << T.Text << '"';
  }
  EXPECT_EQ(LibraryTime(1), 200);

  Edit->setText(QStringLiteral("5000"));
  // The window is not shown in this test, so no real focus change would come. The event is sent to
  // the field directly.
  QFocusEvent Leave(QEvent::FocusOut);
  QApplication::sendEvent(Edit, &Leave);
  EXPECT_EQ(Edit->text(), "2000") << "clamped once the focus leaves";
  EXPECT_EQ(LibraryTime(0), 2000);

  // The value is already 2000, so the up arrow has no room. The down arrow then gives 1999, and
  // the Up key brings it back to 2000.
  Form->TimeCtrl->UpButton->click();
  EXPECT_EQ(LibraryTime(0), 2000) << "the arrows stay within 10..2000";
  Form->TimeCtrl->DownButton->click();
  EXPECT_EQ(LibraryTime(0), 1999);
  QTest::keyClick(Edit, Qt::Key_Up);
  EXPECT_EQ(LibraryTime(0), 2000);
  EXPECT_EQ(EditFighter->Pos.Time, 2000);
}

// In the shown, active window, as a user clicks: the speed buttons, the arena
// and the scroll bars take no focus, so a typed time stays as typed, also in
// the saved file; only a control that takes the focus clamps it.
TEST_F(EditorModeTest, ClicksThatTakeNoFocusLeaveATypedTimeAsTypedUntilTheFocusMoves) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Old = QDir::currentPath();
  // The save button writes phases.pos into the current directory, so the test works in a temporary
  // one and returns at the end.
  ASSERT_TRUE(QDir::setCurrent(Dir.path()));
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
  Form->EditItemClick();
  AddAndShow("Two", {100, 200});
  // Away from every knot, so that a press on the arena drags nothing.
  const TPoint Away{5, 5};
  SetCursorOverride(&Away);
  QLineEdit* Edit = Form->TimeCtrl->Edit;
  const struct {
    const char* What;
    QWidget* Clicked;
    QPoint At;  // within the clicked control; null: its centre
  } Clicks[] = {
      {"the save button", Form->SavePhases, {}},
      {"the arena", Form->FrontBuff, QPoint(Away.X, Away.Y)},
      {"the horizontal scroll bar", Form->HorScrBar, QPoint(300, 8)},
      {"the vertical scroll bar", Form->VertScrBar, QPoint(8, 60)},
      {"the stop button", Form->StopBtn, {}},
  };
  for (const auto& C : Clicks) {
    QTest::mouseClick(Edit, Qt::LeftButton);
    ASSERT_TRUE(Edit->hasFocus()) << C.What;
    Edit->selectAll();
    // The 5 replaces the selected text. It lies below the minimum of 10, so any clamping by the
    // clicks that follow would turn it into 10 and be seen.
    QTest::keyClick(Edit, Qt::Key_5);
    QTest::mouseClick(C.Clicked, Qt::LeftButton, {}, C.At);
    // Saves anew in each round, after the click under test, so the file read below shows what that
    // click left in the library.
    QTest::mouseClick(Form->SavePhases, Qt::LeftButton);
    EXPECT_TRUE(Edit->hasFocus()) << C.What;
    EXPECT_EQ(Edit->text().toStdString(), "5") << C.What;
    EXPECT_EQ(LibraryTime(0), 5) << C.What;
    QFile Saved(QStringLiteral("phases.pos"));
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly)) << C.What;
    EXPECT_EQ(Saved.readAll().toStdString(), PhaseLib->SaveText()) << C.What;
  }
  // The phase box does accept the focus, unlike the controls above, so the time field loses it and
  // 5 becomes 10 in both the text and the library.
  QTest::mouseClick(Form->PhaseBox->lineEdit(), Qt::LeftButton);
  EXPECT_FALSE(Edit->hasFocus());
  EXPECT_EQ(Edit->text().toStdString(), "10") << "clamped once the phase box took the focus";
  EXPECT_EQ(LibraryTime(0), 10);
  QDir::setCurrent(Old);
}

// Clicks on the arena and the empty parts of the window take no focus either,
// so after the editor's controls had it the game's keys still reach the game.
TEST_F(EditorModeTest, AfterClicksInBothModesTheKeysReachTheGame) {
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
  const TPoint Away{5, 5};
  SetCursorOverride(&Away);
  Form->EditItemClick();
  // Gives the focus to an editor control first. Without this the test could pass merely because
  // nothing had ever taken the keys away from the game.
  QTest::mouseClick(Form->TimeCtrl->Edit, Qt::LeftButton);
  ASSERT_TRUE(Form->TimeCtrl->Edit->hasFocus());
  Form->GameItem->trigger();
  Player1Keys[kiMoveRight].Key = 'D';
  QWidget* const Clicks[] = {Form->FrontBuff, Form->Bevel1, Form->ClientArea};
  for (QWidget* Clicked : Clicks) {
    QTest::mouseClick(Clicked, Qt::LeftButton, {}, QPoint(5, 5));
    // Through the window system, to whichever widget has the focus.
    QTest::keyPress(Form->windowHandle(), Qt::Key_D);
    // The binding reports the key as held only if the press reached the game, and the release must
    // get there too. Both are checked after each click, so a widget that takes the focus is named
    // in the failure.
    EXPECT_TRUE(Player1Keys[kiMoveRight].Pressed) << Clicked->metaObject()->className();
    QTest::keyRelease(Form->windowHandle(), Qt::Key_D);
    EXPECT_FALSE(Player1Keys[kiMoveRight].Pressed) << Clicked->metaObject()->className();
  }
  // The bindings are global, so the one set here is cleared for the tests that follow.
  Player1Keys[kiMoveRight] = TKeyBinding{};
}

TEST_F(EditorModeTest, ATypedTimeSurvivesADragOfAKnotThroughTheArena) {
  Form->EditItemClick();
  PPhase P = AddAndShow("Two", {100, 200});
  // Set as text without a loss of focus, so the drag starts while the edit is still open. The
  // original 100 would reappear if the drag wrote back a position read before the typing.
  Form->TimeCtrl->Edit->setText(QStringLiteral("750"));
  const TPoint Before = P->Positions[0].Points[ptHead];
  TPoint At{Knots[ptHead]->ScreenX(), Knots[ptHead]->ScreenY()};
  // The cursor override is moved together with each mouse event, so both give the same point.
  SetCursorOverride(&At);
  QTest::mousePress(Form->FrontBuff, Qt::LeftButton, {}, QPoint(At.X, At.Y));
  At.X += 8;
  At.Y += 4;
  SetCursorOverride(&At);
  QTest::mouseMove(Form->FrontBuff, QPoint(At.X, At.Y));
  QTest::mouseRelease(Form->FrontBuff, Qt::LeftButton, {}, QPoint(At.X, At.Y));
  EXPECT_NE(P->Positions[0].Points[ptHead], Before) << "the drag reached the editor";
  // Dragging a knot changes the stored position, and the time belongs to that position as well, so
  // it must come through with the typed 750 in the library and in the figure.
  EXPECT_EQ(P->Positions[0].Time, 750);
  EXPECT_EQ(EditFighter->Pos.Time, 750);
  EXPECT_EQ(SelectedKnot, nullptr) << "the release ended the drag";
}

TEST_F(EditorModeTest, LeavingWhilePlayingThenEnteringStandsStillUntilPlayIsClicked) {
  Form->EditItemClick();
  Form->AnimateBtn->click();
  Form->GameItemClick();
  Form->EditItemClick();
  EXPECT_FALSE(Playing);
  EXPECT_TRUE(Form->AnimateBtn->isChecked()) << "the button keeps its look";
  EXPECT_EQ(EditFighter->Phase, PhaseLib->Find("BasicPos"));
  // Far beyond any position's time, so the figure would have moved on if playback had survived the
  // change of mode.
  FrameAt(900000);
  EXPECT_EQ(EditFighter->PosIndex, 0);
  // A click on the checked button of an exclusive group does not change its state, so toggled is
  // not emitted, but clicked is. Playback must therefore start from the click.
  Form->AnimateBtn->click();
  EXPECT_TRUE(Playing) << "one click starts it though it already looks down";
}

TEST_F(EditorModeTest, FrameDrawsTheFigureAndKnotsOnWhiteButNoKnotsDuringPlayback) {
  Form->EditItemClick();
  // One position only: playback has nowhere else to go, so every frame of this test has the same
  // pose and the images differ only by the knots.
  AddAndShow("One", {100});
  FrameAt(100000);
  const QImage WithKnots = BackImage();
  EXPECT_EQ(Form->FrontBuff->Image(), WithKnots) << "flipped to the screen";
  EXPECT_EQ(WithKnots.pixel(599, 0), QColor(Qt::white).rgb());
  // This button starts down, so the click switches the knots off. The frame drawn next is the
  // reference for the figure alone.
  Form->MarkersBtn->click();
  FrameAt(100001);
  const QImage Bare = BackImage();
  EXPECT_NE(Bare, WithKnots);
  // Switches the knots on again, so that their absence from the next frame can only come from
  // playback.
  Form->MarkersBtn->click();
  Form->AnimateBtn->click();
  FrameAt(100002);
  EXPECT_EQ(BackImage(), Bare) << "playing: the figure alone";
}

// Every editor frame changes the whole arena, yet its repaints leave the
// scroll bars over the arena's edges alone, and the screen shows the back
// buffer wherever they do not cover it.
TEST_F(EditorModeTest, EditorFramesRepaintTheArenaButNotTheScrollBarsOverIt) {
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
  Form->EditItemClick();
  Form->AnimateBtn->click();
  // Removes the minimum time between two showings. With it, frames sent this quickly could be
  // merged and the count below would be too low.
  Form->FrontBuff->MinShowIntervalMs = 0;
  // Paints still pending from showing the window and entering the editor are handled here, before
  // the counting starts.
  QApplication::processEvents();
  // Counts the paint events of the widgets it watches. It returns false, so the events go on to
  // the widgets and the painting itself is not disturbed.
  struct TPaints : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* Event) override {
      Count += Event->type() == QEvent::Paint;
      return false;
    }
  } Bars, Arena;
  Form->HorScrBar->installEventFilter(&Bars);
  Form->VertScrBar->installEventFilter(&Bars);
  Form->FrontBuff->installEventFilter(&Arena);
  // From 100000 to 100950 in steps of 50 makes 20 frames. Events are processed after each one,
  // because Qt would otherwise merge several repaints into one.
  for (uint32_t T = 100000; T < 101000; T += 50) {
    FrameAt(T);
    QApplication::processEvents();
  }
  EXPECT_EQ(Arena.Count, 20);
  EXPECT_EQ(Bars.Count, 0);

  const QImage Screen = Form->screen()->grabWindow(Form->winId()).toImage();
  const QPoint Corner = Form->FrontBuff->mapTo(Form, QPoint(0, 0));
  // The scroll bars and the small rectangle lie over the arena as its siblings. Their geometry is
  // in the parent's coordinates, which is why each arena pixel goes through mapToParent before it
  // is looked up.
  const QRegion Covered =
      QRegion(Form->HorScrBar->geometry()) + Form->VertScrBar->geometry() + Form->SmallRect->geometry();
  int Differing = 0;
  for (int Y = 0; Y < ArenaHeight; ++Y) {
    for (int X = 0; X < ArenaWidth; ++X) {
      if (Covered.contains(Form->FrontBuff->mapToParent(QPoint(X, Y)))) continue;
      Differing += Screen.pixel(Corner.x() + X, Corner.y() + Y) != BackImage().pixel(X, Y);
    }
  }
  EXPECT_EQ(Differing, 0);
}

TEST_F(EditorModeTest, LeavingShowsTheWholeBackgroundAgain) {
  Form->EditItemClick();
  FrameAt(100000);
  // Makes sure the editor frame really drew over the background, since otherwise the check after
  // leaving would prove nothing.
  ASSERT_NE(BackImage(), BackgroundImage());
  Form->GameItemClick();
  EXPECT_EQ(BackImage(), BackgroundImage());
}

TEST_F(EditorModeTest, UnfinishedCommandsOnlyShowTheirMessage) {
  Form->EditItemClick();
  const std::string Before = PhaseLib->SaveText();
  const int32_t Index = EditFighter->PosIndex;
  for (QToolButton* B : {Form->SpeedButton5, Form->SpeedButton6, Form->SpeedButton7}) {
    // Emptied for each button, so that the single message found afterwards belongs to this click.
    Messages.clear();
    B->click();
    ASSERT_EQ(Messages.size(), 1u) << B->toolTip().toStdString();
    EXPECT_EQ(Messages.front(), "Sorry, not working yet.");
  }
  // The saved text stands for the whole library, so comparing it catches a change to any phase
  // that would be saved, not just the one shown.
  EXPECT_EQ(PhaseLib->SaveText(), Before);
  EXPECT_EQ(EditFighter->PosIndex, Index);
}

TEST_F(EditorModeTest, SaveWritesTheLiveLibraryIntoTheCurrentDirectory) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Old = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Dir.path()));
  Form->EditItemClick();
  AddAndShow("Two", {100, 200});
  // Typed and not yet left, so the save has to take the time from the library as it is at this
  // moment, not from a finished edit.
  Form->TimeCtrl->Edit->setText(QStringLiteral("321"));
  Form->SavePhases->click();
  QFile Saved(Dir.filePath(QStringLiteral("phases.pos")));
  // The result is kept and checked only after the old directory is restored, so a failed open
  // cannot leave the process inside a temporary directory that is about to be deleted.
  const bool Opened = Saved.open(QIODevice::ReadOnly);
  QDir::setCurrent(Old);
  ASSERT_TRUE(Opened);
  EXPECT_EQ(Saved.readAll().toStdString(), PhaseLib->SaveText());
  EXPECT_TRUE(Messages.empty());
}

// A save that cannot write the whole library (a full disk, a file-size limit,
// a special file of the name) keeps the last save, shows nothing and leaves
// the library and the program as they were.
using file_faults::Entries;
using file_faults::ReadFile;

class EditorSaveTest : public EditorModeTest {
 protected:
  // The base class creates the window, so it goes first. Each test then starts in the editor, with
  // an empty temporary directory as the current one.
  void SetUp() override {
    EditorModeTest::SetUp();
    Form->EditItemClick();
    ASSERT_TRUE(Dir.isValid());
    OldDir = QDir::currentPath();
    QDir::setCurrent(Dir.path());
  }
  void TearDown() override {
    // Leaves the directory while it still exists: the member Dir deletes it only when the fixture
    // is destroyed, after this method.
    QDir::setCurrent(OldDir);
    EditorModeTest::TearDown();
  }

  // Saves through the button, as the user does.
  void ClickSave() {
    // Holds for a save that works and for one that fails, and does not say which it was: callers
    // look at the files for that.
    const std::string Before = PhaseLib->SaveText();
    const int32_t Count = PhaseLib->Count();
    Form->SavePhases->click();
    EXPECT_EQ(PhaseLib->Count(), Count);
    // Compared inside EXPECT_TRUE so that a failure prints the short message instead of two whole
    // libraries.
    EXPECT_TRUE(PhaseLib->SaveText() == Before) << "the library changed";
    EXPECT_TRUE(Messages.empty());
  }

  // The program goes on: the next frames run without an error.
  void ExpectTheProgramGoesOn() {
    for (uint32_t T = 1; T <= 3; ++T) FrameAt(100000 + 20 * T);
    EXPECT_TRUE(Errors.empty());
  }

  // A phase of 200 positions makes the library outgrow what is left on disk.
  static void AddALongPhase() { PhaseLib->AddPhase("Long", 200, 100); }

  QTemporaryDir Dir;
  QString OldDir;
};

TEST_F(EditorSaveTest, ASaveOnAFullDiskKeepsTheLastSaveByteForByte) {
  file_faults::SmallDisk Disk;
  // The small disk cannot be mounted everywhere. The test is then skipped with the reason, not
  // failed.
  if (!Disk.Mounted()) GTEST_SKIP() << Disk.Why;
  QDir::setCurrent(QString::fromStdString(Disk.Path()));

  // No room for a first save: no file at all, rather than a cut one.
  Disk.Fill();
  ClickSave();
  // Only the filler may be there, which also rules out a leftover temporary file from the failed
  // save.
  EXPECT_EQ(Entries(), std::set<std::string>{"filler"});
  // Frees the space again, so that the next save succeeds and gives the file that the later
  // failure must not touch.
  QFile::remove(QStringLiteral("filler"));

  ClickSave();
  const std::string First = ReadFile("phases.pos");
  ASSERT_EQ(First, PhaseLib->SaveText());
  Disk.Fill();
  // The library now needs more room than the file on disk. Writing over the old file in place
  // would cut it short, and the comparison below would show that.
  AddALongPhase();
  ClickSave();
  EXPECT_TRUE(ReadFile("phases.pos") == First) << "holds " << ReadFile("phases.pos").size()
                                               << " bytes, not the " << First.size() << " saved";
  EXPECT_EQ(Entries(), (std::set<std::string>{"filler", "phases.pos"}));
  ExpectTheProgramGoesOn();
  // Disk is a local and is destroyed before TearDown runs, so the process has to leave its
  // directory here.
  QDir::setCurrent(Dir.path());
}

// A file-size limit refuses the bytes past it: the program is not killed,
// and the save fails as on a full disk.
TEST_F(EditorSaveTest, ASaveBeyondTheFileSizeLimitKeepsTheLastSave) {
  const size_t Size = PhaseLib->SaveText().size();
  {
    // Half the size the library needs, so the write is stopped partway. The limit is lifted at the
    // end of the block, and the save after it has to succeed.
    file_faults::FileSizeLimit Limit(Size / 2);
    ASSERT_TRUE(Limit.Set());
    ClickSave();
  }
  EXPECT_TRUE(Entries().empty());

  ClickSave();
  const std::string First = ReadFile("phases.pos");
  ASSERT_EQ(First.size(), Size);
  AddALongPhase();
  {
    // The last save would still fit under this limit, but the library with its 200 extra positions
    // does not. The frames also run inside the block, so the program is shown to go on while the
    // limit is in force.
    file_faults::FileSizeLimit Limit(Size + 1000);
    ClickSave();
    ExpectTheProgramGoesOn();
  }
  EXPECT_TRUE(ReadFile("phases.pos") == First);
  EXPECT_EQ(Entries(), std::set<std::string>{"phases.pos"});
}

// A FIFO would hold the open until a reader came, freezing the program; a
// device or a socket is not the user's phase file either.
TEST_F(EditorSaveTest, ASaveNeverOpensOrReplacesASpecialFileOfTheName) {
  using namespace file_faults;
  ForEachSpecialFile("phases.pos", [this](SpecialKind K) {
    // Runs the save and reports whether it got stuck on the FIFO. ClickSave inside it also checks
    // that no message appears and that the library stays the same.
    EXPECT_FALSE(WaitedOnFifo("phases.pos", [this] { ClickSave(); })) << KindName(K);
    // The entry must still be of its own kind: a save that renamed a finished file over it would
    // leave a regular file here. The check after it finds any temporary file left behind.
    EXPECT_TRUE(IsOfKind("phases.pos", K)) << KindName(K);
    EXPECT_EQ(Entries(), std::set<std::string>{"phases.pos"}) << KindName(K);
    ExpectTheProgramGoesOn();
  });
}

}  // namespace

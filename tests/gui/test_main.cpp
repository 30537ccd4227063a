// The main window on the offscreen platform: start-up, the frame, the
// countdown, "New fight!", key routing and the guard around every entry.
#include "shell/main.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMenuBar>
#include <QPaintEvent>
#include <QRegion>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/NewPhase.h"
#include "editor/editor.h"
#include "captions.h"
#include "effects/blood.h"
#include "effects/sound.h"
#include "fake_sound.h"
#include "fighter/fighter.h"
#include "platform/dsound.h"
#include "platform/errors.h"
#include "platform/guard.h"
#include "platform/tick.h"
#include "shared/common.h"
#include "shared/phases.h"
#include "platform/keymap.h"
#include "shell/options.h"
#include "shell/settings.h"
#include "window_fixture.h"

namespace {

// A sound device that keeps its buffers in memory and counts what is played.
struct FakeSound {
  // Counts only plays of a buffer that went through CountStartPlays; the plain clip buffers leave
  // it alone.
  int StartPlays = 0;
  // Starts true and is and-ed with the result of each counted play, so a single nonzero argument
  // makes it false for good. With no play at all it stays true, so it only means something beside
  // a check of StartPlays.
  bool StartPlayArgsZero = true;
  // Read when a clip is played, not when its buffer is made, so a test can turn failures on and
  // off for buffers that already exist.
  bool ThrowOnClipPlay = false;
};
// The play callbacks capture nothing and reach the running test's record through this pointer.
// SetUp points it at the fixture's FakeSounds and TearDown clears it; while it is null, a play
// neither counts nor throws.
FakeSound* Sound = nullptr;

using fake_sound::FakeBuffer;

std::shared_ptr<FakeBuffer> ClipBuffer(uint32_t Bytes) {
  auto B = std::make_shared<FakeBuffer>("clip", Bytes);
  // The throw comes out of the play call itself, so the error travels up through whatever frame or
  // command sounded the clip.
  B->OnPlay = [](uint32_t, uint32_t, uint32_t) {
    if (Sound != nullptr && Sound->ThrowOnClipPlay) throw Exception("clip failed");
  };
  return B;
}

// Makes the start clip's buffer count its plays instead.
void CountStartPlays(FakeBuffer& B) {
  // Replaces the callback set by ClipBuffer, so the start clip no longer throws when
  // ThrowOnClipPlay is on. A test that wants a failing start clip has to put a fresh ClipBuffer
  // into StartSound.
  B.OnPlay = [](uint32_t Reserved, uint32_t Priority, uint32_t Flags) {
    if (Sound == nullptr) return;
    ++Sound->StartPlays;
    Sound->StartPlayArgsZero = Sound->StartPlayArgsZero && Reserved == 0 && Priority == 0 &&
                               Flags == 0;
  };
}

// Every buffer this device hands out is a ClipBuffer of the requested size, the start clip
// included; the fixture swaps that one's callback once the window exists.
class FakeDevice : public IDirectSound {
 public:
  HRESULT SetCooperativeLevel(void*, uint32_t) override { return DS_OK; }
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* Desc, std::shared_ptr<IDirectSoundBuffer>* Buffer,
                            void*) override {
    *Buffer = ClipBuffer(Desc->dwBufferBytes);
    return DS_OK;
  }
};

// Matches pure red only. A smoothed letter edge on white keeps some green and blue and is not
// counted, so a mask holds just the fully covered pixels of the text.
bool IsRed(QRgb C) { return qRed(C) == 255 && qGreen(C) == 0 && qBlue(C) == 0; }

// Left, top, width and height: x runs from 200 to 399 and y from 80 to 119. QRect's right() and
// bottom() name the last pixel inside, which is why the loops over this area use <=.
const QRect CountdownArea(200, 80, 200, 40);

// Which pixels of the countdown rectangle are text-red.
std::vector<bool> RedMask(const QImage& Img) {
  // Filled row by row, 200 * 40 = 8000 entries, so two masks are equal exactly when the same
  // pixels are red.
  std::vector<bool> Mask;
  for (int Y = CountdownArea.top(); Y <= CountdownArea.bottom(); ++Y)
    for (int X = CountdownArea.left(); X <= CountdownArea.right(); ++X)
      Mask.push_back(IsRed(Img.pixel(X, Y)));
  return Mask;
}

// The countdown text as the frame should draw it: red bold 40-pixel Arial,
// centred on x 300 at y 80. Empty text: nothing drawn.
std::vector<bool> ExpectedMask(const std::string& Text) {
  // Draws with the same canvas classes as the program instead of comparing with a stored picture,
  // so the result follows whatever face the platform puts in place of the named font.
  TBitmap B(ArenaWidth, ArenaHeight);
  B.Image().fill(Qt::white);
  if (!Text.empty()) {
    TCanvas* C = B.Canvas();
    C->Font.Name = DefaultFontName;
    C->Font.Height = 40;
    C->Font.Color = clRed;
    C->Font.Bold = true;
    // Without a fill behind the letters, only the glyphs themselves change pixels.
    C->Brush.Style = bsClear;
    // The halving is an integer division: a text 101 pixels wide starts at 300 - 50 = 250.
    C->TextOut(300 - C->TextWidth(Text) / 2, 80, Text);
  }
  return RedMask(B.Image());
}

// Gives the code the program derives from a key and its modifiers. The event carries no native
// scan code, so the result rests on the Qt key and the modifiers alone.
uint16_t VirtualKeyCodeOf(int QtKey, Qt::KeyboardModifiers Modifiers) {
  const QKeyEvent E(QEvent::KeyPress, QtKey, Modifiers);
  return VirtualKeyCode(&E);
}

// A reference to the live pixels, not a snapshot: a test that compares with an earlier picture
// must copy it into a QImage first. It dereferences BackCanvas, so it must not be called while
// that pointer is null.
const QImage& BackImage() { return *BackCanvas->Target(); }
const QImage& BackgroundImage() { return *BackgroundCanvas->Target(); }

// QDesktopServices calls its handler as a slot looked up by name, so this class needs Q_OBJECT
// and, being declared in a source file, the moc include at the end.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  std::vector<QString> Opened;
 public slots:
  void Open(const QUrl& Url) { Opened.push_back(Url.toString()); }
};

class MainWindowTest : public WindowTest {
 protected:
  // The order matters. The sound factory and the empty key tables are in place before the base
  // class sets up the window; the two sinks are set afterwards so that these settings are the ones
  // in force, and StartSound is looked at only then.
  void SetUp() override {
    Sound = &FakeSounds;
    SetDirectSoundFactory([](const DSGUID*, std::shared_ptr<IDirectSound>* Device, void*) {
      *Device = std::make_shared<FakeDevice>();
      return DS_OK;
    });
    // The tables are global, so bindings and pressed flags of an earlier test would otherwise
    // carry over. A zeroed entry has key code 0, which stands for unbound.
    Player1Keys = TKeyTable{};
    Player2Keys = TKeyTable{};
    WindowTest::SetUp();
    // Errors show as they would in their box; message boxes are real here.
    SetExceptionSink([this](const std::string& M) { Messages.push_back(M); });
    SetMessageSink({});
    if (StartSound) CountStartPlays(*fake_sound::Fake(StartSound));
  }
  // Form3 goes first because the tests create it with Form as its parent: once deleted it is no
  // longer among the window's children and cannot be destroyed twice. For tests that never made
  // the dialog, deleting null does nothing. Sound is cleared last, so a clip touched during the
  // teardown still finds its record.
  void TearDown() override {
    delete Form3;
    Form3 = nullptr;
    WindowTest::TearDown();
    SetDirectSoundFactory({});
    Sound = nullptr;
  }

  FakeSound FakeSounds;
};

TEST_F(MainWindowTest, StartsInGameModeWithNoFightAndTheArenaInGamePlaces) {
  EXPECT_EQ(EditMode, 0);
  EXPECT_EQ(GameState, gsNoFight);
  EXPECT_FALSE(Paused);
  EXPECT_TRUE(ShowTrajectory && EditKnots && ShowKnotPath);
  // The fixture's clock starts here; other tests name their frame times from it, such as 100016
  // for a frame 16 ticks later.
  EXPECT_EQ(CurrentTick, 100000u);
  EXPECT_EQ(FrontCanvas, Form->FrontBuff->Canvas());
  EXPECT_EQ(ArenaBox, Form->FrontBuff);
  ASSERT_NE(BackCanvas, nullptr);
  EXPECT_EQ(BackImage().size(), QSize(600, 250));
  EXPECT_EQ(BackImage(), BackgroundImage()) << "the whole background goes to the back buffer";

  EXPECT_EQ(Form->windowTitle(), "Zembrat");
  EXPECT_EQ(Form->centralWidget()->size(), QSize(623, 348));
  EXPECT_EQ(Form->Bevel1->geometry(), QRect(8, 8, 609, 258));
  EXPECT_EQ(Form->FrontBuff->geometry(), QRect(12, 12, 600, 250));
  EXPECT_EQ(Form->banner->geometry(), QRect(80, 272, 468, 60));
  EXPECT_EQ(Form->Label1->pos(), QPoint(260, 332));
  EXPECT_EQ(Form->Label1->text().toStdString(), LinkLabelCaption);
  EXPECT_TRUE(Form->Label1->font().underline());
  EXPECT_TRUE(Form->ResImg->isHidden());
  // The casts give the list one element type; a braced list of different widget pointers would not
  // compile in this loop.
  for (QWidget* W : {static_cast<QWidget*>(Form->EditBar), static_cast<QWidget*>(Form->HorScrBar),
                     static_cast<QWidget*>(Form->VertScrBar),
                     static_cast<QWidget*>(Form->SmallRect)})
    EXPECT_TRUE(W->isHidden());
  // The mask joins both hints, so either button being present fails the check.
  EXPECT_FALSE(Form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

  ASSERT_NE(HorzBar, nullptr);
  ASSERT_NE(VertBar, nullptr);
  EXPECT_EQ(HorzBar->Position(), 0);
  EXPECT_EQ(VertBar->Position(), 250);
  // A QTimer with interval 0 fires whenever the event loop has dealt with its pending events,
  // which is what makes it an idle loop.
  EXPECT_TRUE(Form->IdleTimer != nullptr && Form->IdleTimer->interval() == 0);
}

TEST_F(MainWindowTest, FiguresStandAtTheirStartPlacesWithTheLibrarysBasicPose) {
  ASSERT_NE(PhaseLib, nullptr);
  ASSERT_NE(DropletList, nullptr);
  EXPECT_EQ(DropletList->Count(), 0);
  // The two places lie evenly about the arena's middle, 300 - 35 = 265 and 300 + 35 = 335, with
  // opposite facings.
  const struct {
    TFighter* F;
    int32_t Player, X, Facing;
  } Cases[] = {{Fighter1, 1, 265, -1}, {Fighter2, 2, 335, +1}};
  for (const auto& C : Cases) {
    ASSERT_NE(C.F, nullptr);
    EXPECT_EQ(C.F->PlayerNo, C.Player);
    EXPECT_EQ(C.F->X, C.X);
    EXPECT_EQ(C.F->Y, 243);
    EXPECT_EQ(C.F->Facing, C.Facing);
    EXPECT_EQ(C.F->Phase, PhaseLib->Find("BasicPos")) << "player " << C.Player;
    EXPECT_EQ(C.F->Color, 0u);
  }
}

TEST_F(MainWindowTest, MenuHoldsTheCommandsInOrderWithoutShortcuts) {
  const QList<QAction*> Items = Form->MainMenu1->actions();
  // At least four rather than exactly four: the first three and the last entry are fixed, and
  // further entries may stand between them.
  ASSERT_GE(Items.size(), 4);
  EXPECT_EQ(Items[0], Form->start);
  EXPECT_EQ(Items[1], Form->Options1);
  EXPECT_EQ(Items[2], Form->Visit1);
  EXPECT_EQ(Items.back(), Form->Exit1);
  EXPECT_EQ(Form->start->text(), "New fight!");
  EXPECT_FALSE(Form->start->icon().isNull());
  EXPECT_EQ(Form->Options1->text(), "Options");
  EXPECT_EQ(Form->Visit1->text().toStdString(), VisitItemCaption);
  for (QAction* A : Items) {
    // Qt offers a key to shortcuts before it reaches the window as an ordinary press, so a
    // shortcut here would take that key away from the players. An ampersand would do the same for
    // Alt with a letter.
    EXPECT_TRUE(A->shortcut().isEmpty()) << A->text().toStdString();
    EXPECT_FALSE(A->text().contains('&')) << A->text().toStdString();
  }
  EXPECT_TRUE(Form->start->isEnabled());
}

TEST_F(MainWindowTest, TheLinkUnderTheBannerShowsWholeInTheFaceShown) {
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
  // Each caption that is cut off becomes a failure of its own, so one run names them all.
  for (const std::string& C : CutCaptions(Form)) ADD_FAILURE() << C;
}

TEST_F(MainWindowTest, PicturesHaveTheirSizesAndTheArenaHasGroundUnderTheFeet) {
  EXPECT_EQ(Form->ResImg->Picture()->Image().size(), QSize(600, 250));
  EXPECT_EQ(Form->banner->Picture()->Image().size(), QSize(468, 60));
  EXPECT_EQ(Form->start->icon().availableSizes().value(0), QSize(16, 16));
  // The sky and the floor the figures stand on differ: the ground line is visible.
  const QImage& Bg = BackgroundImage();
  EXPECT_NE(Bg.pixel(300, 150), Bg.pixel(300, 243));
}

TEST_F(MainWindowTest, FrameDrawsBothFiguresAndFlipsTheWholeBackBuffer) {
  FrameAt(100016);
  EXPECT_EQ(CurrentTick, 100016u);
  EXPECT_NE(BackImage(), BackgroundImage()) << "the figures and their bars are drawn";
  // Equality here shows the order inside a frame: the figures are drawn into the back buffer first
  // and the flip comes after.
  EXPECT_EQ(Form->FrontBuff->Image(), BackImage());
  // Black figure pixels near each start place.
  auto HasFigureNear = [](int X0) {
    // Scans rows 150 to 242, just above the feet at 243, and 60 columns. For 265 these are 235 to
    // 294 and for 335 they are 305 to 364; the windows do not overlap, so one figure cannot pass
    // for both.
    for (int Y = 150; Y < 243; ++Y)
      for (int X = X0 - 30; X < X0 + 30; ++X)
        if (qGray(BackImage().pixel(X, Y)) < 20) return true;
    return false;
  };
  EXPECT_TRUE(HasFigureNear(265));
  EXPECT_TRUE(HasFigureNear(335));
}

TEST_F(MainWindowTest, NoFrameRunsWithoutCanvasesOrWhilePausedButTheTickIsSampled) {
  FrameAt(100010);
  const QImage Before = Form->FrontBuff->Image();
  // A mark in the back buffer only. A flip during the pause would carry it to the front and break
  // the comparison below; without it, a flip of an unchanged picture could go unnoticed.
  BackCanvas->SetPixel(1, 100, clRed);
  Paused = true;
  FrameAt(100500);
  EXPECT_EQ(CurrentTick, 100500u);
  EXPECT_EQ(Form->FrontBuff->Image(), Before) << "no flip while paused";
  Paused = false;

  // The pointer is kept and put back before the test ends, since the window and the helpers above
  // go on using it.
  TCanvas* Back = BackCanvas;
  BackCanvas = nullptr;
  FrameAt(100600);
  // Still the tick of the paused frame, not 100600: the canvas check comes before the clock is
  // sampled, the pause check after it.
  EXPECT_EQ(CurrentTick, 100500u) << "nothing at all without the back canvas";
  BackCanvas = Back;
}

TEST_F(MainWindowTest, PaintingTheArenaCopiesTheBackBuffer) {
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
  BackCanvas->Brush.Color = clYellow;
  BackCanvas->FillRect(Rect(0, 0, 50, 50));
  // Unlike update(), repaint() paints before it returns. No flip is called here, so the copy must
  // come from the paint itself.
  Form->FrontBuff->repaint();
  EXPECT_EQ(Form->FrontBuff->Image(), BackImage());
  // grab() renders the widget anew, which checks what is painted and not just the bitmap behind
  // it; (10, 10) lies inside the yellow square.
  EXPECT_EQ(Form->FrontBuff->grab().toImage().pixel(10, 10), qRgb(255, 255, 0));
}

// Records the region of every repaint of a widget.
class PaintRecorder : public QObject {
 public:
  std::vector<QRegion> Regions;
  // Returning false passes the event on. With true the widget would never paint, and the recorder
  // would change what it measures.
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) Regions.push_back(static_cast<QPaintEvent*>(Event)->region());
    return false;
  }
};

// The rectangles of a QRegion do not overlap, so their areas add up to the exact number of pixels.
int64_t RegionArea(const QRegion& R) {
  int64_t A = 0;
  for (const QRect& Q : R) A += int64_t{Q.width()} * Q.height();
  return A;
}

// The shown window through a fight of two computer players: after every
// frame's flip the paint box holds the back buffer, only the changed parts go
// to the window system, and a change of the whole picture repaints it whole.
TEST_F(MainWindowTest, FlipsCopyAndShowOnlyWhatChangedYetTheScreenHoldsTheBackBuffer) {
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
  Fighter1->Computer = Fighter2->Computer = true;
  // With no minimum interval each flip may be shown at once, so a frame's painted area can be
  // charged to that frame.
  Form->FrontBuff->MinShowIntervalMs = 0;
  PaintRecorder Paints;
  Form->FrontBuff->installEventFilter(&Paints);
  constexpr int64_t Whole = int64_t{ArenaWidth} * ArenaHeight;
  // Runs one frame 7 ticks after the last, lets the event loop deliver its repaints and returns
  // how many pixels they covered. AppIdle is called directly, so there is exactly one frame per
  // call.
  const auto Frame = [&] {
    Paints.Regions.clear();
    Clock.Advance(7);
    // Taken before the frame because the frame may change the state: the one that ends the
    // countdown is still treated as a countdown frame.
    const bool Countdown = GameState == gsCountdown;
    Form->AppIdle();
    QApplication::processEvents();
    // The countdown writes its text after the flip, for the next one.
    if (!Countdown) {
      EXPECT_EQ(Form->FrontBuff->Image(), BackImage()) << "state " << int(GameState);
    }
    int64_t Area = 0;
    for (const QRegion& R : Paints.Regions) Area += RegionArea(R);
    return Area;
  };
  // Takes up the start-up picture, so that the next measurement covers the new fight alone.
  Frame();
  Form->start->trigger();
  EXPECT_EQ(Frame(), Whole) << "the frame after \"New fight!\"";
  int64_t FightFrames = 0, FightArea = 0;
  // A bound of 6000 * 7 = 42000 ticks keeps a fight that finds no winner from running forever.
  for (int I = 0; I < 6000 && GameState != gsDecided; ++I) {
    const int64_t Area = Frame();
    // The state is read after the frame, so the frame that decides the fight is left out of the
    // average.
    if (GameState == gsFighting) ++FightFrames, FightArea += Area;
    // Stops at the first bad frame instead of repeating the same failure thousands of times.
    if (HasFailure()) return;
  }
  // Guards the division below and makes sure that the average rests on a real stretch of fighting.
  ASSERT_GT(FightFrames, 100);
  // The whole arena is 600 * 250 = 150000 pixels, so an average fight frame must stay under 37500.
  EXPECT_LT(FightArea / FightFrames, Whole / 4);

  // Editor frames redraw the whole area that the scroll bars leave in view,
  // and leaving editor mode redraws all of it.
  Form->EditItem->trigger();
  // Widget geometry is in the parent's coordinates. Shifting it by the paint box's position puts
  // the bars into the box's own coordinates, and the intersection drops whatever sticks out. The
  // window system does not ask the box to paint what its visible siblings cover.
  const QRegion UnderBars =
      (QRegion(Form->HorScrBar->geometry()) + Form->VertScrBar->geometry()).translated(-Form->FrontBuff->pos()) &
      Form->FrontBuff->rect();
  EXPECT_EQ(Frame(), Whole - RegionArea(UnderBars));
  // Measured twice to show that the full redraw belongs to every editor frame here and not just to
  // the change of mode.
  EXPECT_EQ(Frame(), Whole - RegionArea(UnderBars));
  Form->GameItem->trigger();
  EXPECT_EQ(Frame(), Whole);
  EXPECT_LT(Frame(), Whole);

  // A repaint the window system asks for copies the whole back buffer, and
  // what changed before it still reaches the screen with the next flip.
  BackCanvas->Brush.Color = clYellow;
  BackCanvas->FillRect(Rect(0, 0, 50, 50));
  // Asks for a small piece well away from the yellow square. The bitmap takes over the whole back
  // buffer, yet the square itself has not been painted on the screen.
  Form->FrontBuff->repaint(0, 100, 10, 10);
  EXPECT_EQ(Form->FrontBuff->Image(), BackImage());
  Paints.Regions.clear();
  Form->FlipBuffers();
  QApplication::processEvents();
  ASSERT_FALSE(Paints.Regions.empty());
  // If the repaint had made the box forget the square, the flip would find bitmap and back buffer
  // equal and the square would never be shown.
  EXPECT_TRUE(Paints.Regions.back().contains(QRect(0, 0, 50, 50)));
}

// Frames come far faster than a screen shows them: the flips between two
// repaints are gathered into the next one, which shows all they changed.
TEST_F(MainWindowTest, RepaintsComeAtMostEveryFewMillisecondsAndShowAllThatChanged) {
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
  PaintRecorder Paints;
  Form->FrontBuff->installEventFilter(&Paints);
  // Long enough that the next two flips surely fall within it, while the first one is still shown
  // at once.
  Form->FrontBuff->MinShowIntervalMs = 1000;
  Form->FlipBuffers();  // the whole start-up picture, shown at once
  QApplication::processEvents();
  ASSERT_EQ(Paints.Regions.size(), 1u);
  Paints.Regions.clear();
  BackCanvas->Brush.Color = clYellow;
  BackCanvas->FillRect(Rect(0, 0, 10, 10));
  Form->FlipBuffers();
  BackCanvas->FillRect(Rect(100, 100, 110, 110));
  Form->FlipBuffers();
  QApplication::processEvents();
  EXPECT_TRUE(Paints.Regions.empty()) << "not within the interval";
  EXPECT_EQ(Form->FrontBuff->Image(), BackImage()) << "the bitmap is flipped all the same";
  // The shorter interval applies from here on, but a repaint may already be waiting under the long
  // one; the 1100 ms wait below outlasts both.
  Form->FrontBuff->MinShowIntervalMs = 20;
  BackCanvas->FillRect(Rect(200, 0, 210, 10));
  Form->FlipBuffers();
  QTest::qWait(1100);
  ASSERT_FALSE(Paints.Regions.empty());
  // Joined before the check, because the three changes may arrive in one repaint or in several.
  QRegion Shown;
  for (const QRegion& R : Paints.Regions) Shown += R;
  // Rect takes left, top, right and bottom, QRect takes left, top, width and height: Rect(100,
  // 100, 110, 110) above is QRect(100, 100, 10, 10) here.
  for (const QRect& R : {QRect(0, 0, 10, 10), QRect(100, 100, 10, 10), QRect(200, 0, 10, 10)}) {
    EXPECT_TRUE(Shown.contains(R)) << R.x() << "," << R.y();
  }
}

// A countdown: frames at these times after "New fight!", and after each, the
// text the back buffer holds and the state.
struct CountdownStep {
  // Counted from the click on "New fight!", not from the step before.
  uint32_t Diff;
  const char* Text;  // "" for none
  uint8_t State;
};
struct CountdownCase {
  const char* Name;
  std::vector<CountdownStep> Steps;
};

TEST_F(MainWindowTest, CountdownShowsReadyThenGoAndStartsTheFightAt2500) {
  // The rows sit on both sides of each limit: 2049 still shows "Ready" and 2050 shows "GO!!!",
  // 2499 still counts down and 2500 fights. The second row shows that "GO!!!" depends on "Ready"
  // having been drawn: when the first frame comes at 2100, no text appears at all.
  const CountdownCase Cases[] = {
      {"every stage",
       {{0, "", gsCountdown},
        {1, "Ready", gsCountdown},
        {2049, "Ready", gsCountdown},
        {2050, "GO!!!", gsCountdown},
        {2499, "GO!!!", gsCountdown},
        {2500, "", gsFighting}}},
      {"no frame before 2050: no text at all",
       {{2100, "", gsCountdown}, {2499, "", gsCountdown}, {2500, "", gsFighting}}},
      {"no frame between 2050 and 2500: Ready is wiped",
       {{40, "Ready", gsCountdown}, {2600, "", gsFighting}}},
      {"a late frame starts the fight at once", {{90000, "", gsFighting}}},
  };
  // Away from the tick counter's wrap, and with the wrap during the countdown.
  for (uint32_t Start : {200000u, 0xFFFFFFFFu - 1000})
    for (const CountdownCase& C : Cases) {
      // The case before ended in gsFighting, so the state is put back before a new countdown
      // starts.
      GameState = gsNoFight;
      Clock.Set(Start);
      Form->startClick();
      for (const CountdownStep& S : C.Steps) {
        // The sum wraps like the tick counter. With the second start value, a difference of 1001
        // gives tick 0 and 2049 gives tick 1048.
        FrameAt(Start + S.Diff);
        EXPECT_EQ(RedMask(BackImage()), ExpectedMask(S.Text))
            << C.Name << ": at " << Start << " + " << S.Diff << " expected \"" << S.Text << "\"";
        EXPECT_EQ(GameState, S.State) << C.Name << ": at " << Start << " + " << S.Diff;
      }
    }
}

TEST_F(MainWindowTest, CountdownTextReachesTheScreenWithTheNextFrameAndIsDrawnOnce) {
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
  Clock.Set(300000);
  Form->startClick();
  FrameAt(300001);
  QApplication::processEvents();  // the flip's repaint
  // The frame flips first and writes "Ready" afterwards, so the front still lacks the text that
  // the back buffer already holds.
  EXPECT_EQ(RedMask(Form->FrontBuff->Image()), ExpectedMask("")) << "written after the flip";
  // A mark in the rectangle survives later frames: "Ready" is not redrawn.
  BackCanvas->SetPixel(202, 82, clYellow);
  // Redrawing the text would first restore the rectangle and wipe the mark. Being yellow, the mark
  // does not count in the red masks.
  FrameAt(300500);
  EXPECT_EQ(RedMask(Form->FrontBuff->Image()), ExpectedMask("Ready"));
  EXPECT_EQ(BackCanvas->Pixel(202, 82), clYellow);
  FrameAt(302050);
  EXPECT_EQ(RedMask(BackImage()), ExpectedMask("GO!!!"));
  EXPECT_NE(BackCanvas->Pixel(202, 82), clYellow) << "the rectangle is restored before GO!!!";
}

TEST_F(MainWindowTest, CountdownTicksAreUnsignedDifferencesAcrossTheWrap) {
  // This start lies 256 ticks before the wrap, so the frames below run at ticks 2100 - 256 = 1844
  // and 2500 - 256 = 2244. Both are smaller than the start, so comparing the ticks themselves
  // would go wrong; only the unsigned difference gives 2100 and 2500.
  Clock.Set(0xFFFFFF00u);
  Form->startClick();
  FrameAt(0xFFFFFF00u + 2100);  // wrapped past zero
  EXPECT_EQ(GameState, gsCountdown);
  EXPECT_EQ(RedMask(BackImage()), ExpectedMask(""));
  FrameAt(0xFFFFFF00u + 2500);
  EXPECT_EQ(GameState, gsFighting);
}

TEST_F(MainWindowTest, NewFightResetsTheFiguresAndLeavesLatchesTimersAndDroplets) {
  DropletList->Splash(300, 200, 2, -3);
  const int32_t Droplets = DropletList->Count();
  Player1Keys[kiJump].Pressed = true;
  // The fields a new fight must leave alone, as they stood just before the click.
  struct Saved {
    uint32_t KeyFlags, StepTick, LastAttack;
    bool Computer;
    int32_t Skill;
    TColor Color;
  };
  Saved Before[2];
  TFighter* Figures[2] = {Fighter1, Fighter2};
  for (int I = 0; I < 2; ++I) {
    TFighter* F = Figures[I];
    // The values differ from the start values and between the figures: health 7 and 8, x 100 and
    // 400. A field that is not reset, or is taken from the wrong figure, therefore shows.
    F->Health = 7 + I;
    F->SetOrigin(100 + 300 * I, 200);
    F->Facing = -F->Facing;
    F->SetState(Crouching);
    F->KeyFlags = lkPunch | ckLeft;
    F->StepTick = 12345;
    F->LastAttack = 999;
    F->Computer = I == 1;
    F->Skill = 2;
    F->Color = 0x00FF00;
    Before[I] = {F->KeyFlags, F->StepTick, F->LastAttack, F->Computer, F->Skill, F->Color};
  }
  // Covers the arena completely, so the comparison with the background holds only if every pixel
  // is restored.
  BackCanvas->Brush.Color = clYellow;
  BackCanvas->FillRect(Rect(0, 0, 600, 250));

  // Differs from the StepTick of 12345 set above, so a step timer restarted at the click would be
  // noticed.
  Clock.Set(123456);
  Form->startClick();

  const int32_t StartX[2] = {265, 335};
  const int32_t StartFacing[2] = {-1, +1};
  for (int I = 0; I < 2; ++I) {
    TFighter* F = Figures[I];
    EXPECT_EQ(F->Health, 100);
    EXPECT_EQ(F->X, StartX[I]);
    EXPECT_EQ(F->Y, 243);
    EXPECT_EQ(F->Facing, StartFacing[I]);
    EXPECT_EQ(F->State, BasicPos);
    EXPECT_EQ(F->Phase, PhaseLib->Find("BasicPos"));
    EXPECT_EQ(F->PosIndex, 0);
    EXPECT_EQ(F->KeyFlags, Before[I].KeyFlags);
    EXPECT_EQ(F->StepTick, Before[I].StepTick);
    EXPECT_EQ(F->LastAttack, Before[I].LastAttack);
    EXPECT_EQ(F->Computer, Before[I].Computer);
    EXPECT_EQ(F->Skill, Before[I].Skill);
    EXPECT_EQ(F->Color, Before[I].Color);
  }
  EXPECT_EQ(DropletList->Count(), Droplets);
  EXPECT_TRUE(Player1Keys[kiJump].Pressed);
  EXPECT_EQ(BackImage(), BackgroundImage()) << "the whole background is restored";
  EXPECT_EQ(GameState, gsCountdown);
  EXPECT_FALSE(Form->start->isEnabled());
  EXPECT_EQ(FakeSounds.StartPlays, 1);
  EXPECT_TRUE(FakeSounds.StartPlayArgsZero);
}

TEST_F(MainWindowTest, NewFightComesBackOneFrameAfterTheFightEnds) {
  Form->start->trigger();
  EXPECT_FALSE(Form->start->isEnabled());
  for (uint8_t State : {gsCountdown, gsFighting, gsDecided}) {
    GameState = State;
    // One tick further for each state. The menu item is enabled by a frame that finds gsNoFight,
    // so merely assigning the state would not show it.
    FrameAt(CurrentTick + 1);
    EXPECT_FALSE(Form->start->isEnabled()) << "state " << int(State);
  }
  GameState = gsNoFight;
  FrameAt(CurrentTick + 1);
  EXPECT_TRUE(Form->start->isEnabled());
}

TEST_F(MainWindowTest, FightIsDecidedAtTheStartOfTheFrameAfterAHealthReachesZero) {
  // A health of 1 on both sides still fights; 0 on either side, or on both, decides.
  const struct {
    int32_t Health1, Health2;
    uint8_t Expected;
  } Cases[] = {{100, 100, gsFighting}, {1, 1, gsFighting}, {0, 100, gsDecided},
               {100, 0, gsDecided},   {0, 0, gsDecided}};
  for (const auto& C : Cases) {
    GameState = gsFighting;
    Fighter1->Health = C.Health1;
    Fighter2->Health = C.Health2;
    FrameAt(CurrentTick + 1);
    EXPECT_EQ(GameState, C.Expected) << C.Health1 << " / " << C.Health2;
    // Puts both figures back into the basic state, so that one case does not carry over into the
    // next.
    Fighter1->SetState(BasicPos);
    Fighter2->SetState(BasicPos);
  }
}

TEST_F(MainWindowTest, FailedSoundSetUpLeavesASilentGameThatStillStarts) {
  // The old window must go before the new one is made: its destructor sets the global pointers to
  // null, and run later it would wipe those of the new window.
  delete Form;
  SetDirectSoundFactory([](const DSGUID*, std::shared_ptr<IDirectSound>*, void*) {
    return DSERR_NODRIVER;
  });
  Form = new TForm1;
  Form1 = Form;
  // Keeps the event loop from adding frames of its own; from here on they come from FrameAt alone.
  Form->IdleTimer->stop();
  EXPECT_TRUE(Messages.empty()) << "the failure is not shown as an error";
  EXPECT_EQ(StartSound, nullptr);
  ASSERT_NE(Fighter1, nullptr);
  ASSERT_NE(Fighter2, nullptr);
  EXPECT_TRUE(Form->IdleTimer != nullptr);
  Form->startClick();
  EXPECT_EQ(GameState, gsCountdown);
  // 3000 is past the 2500 at which the countdown ends, so this one frame starts the fight.
  FrameAt(CurrentTick + 3000);
  EXPECT_EQ(GameState, gsFighting);
}

TEST_F(MainWindowTest, KeysMarkEveryMatchingBindingOfBothTables) {
  // A letter's key code equals its capital character, so 'J' binds the J key. The same code stands
  // in three entries, and a search that stopped at the first match would leave the others
  // unmarked.
  Player1Keys[kiPunchLeft].Key = 'J';
  Player1Keys[12].Key = 'J';  // a settings file can bind a code twice
  Player2Keys[kiCickLeft].Key = 'J';
  Player2Keys[kiJump].Key = 'W';
  QTest::keyPress(Form, Qt::Key_J);
  EXPECT_TRUE(Player1Keys[kiPunchLeft].Pressed);
  EXPECT_TRUE(Player1Keys[12].Pressed);
  EXPECT_TRUE(Player2Keys[kiCickLeft].Pressed);
  EXPECT_FALSE(Player2Keys[kiJump].Pressed);
  QTest::keyRelease(Form, Qt::Key_J);
  EXPECT_FALSE(Player1Keys[kiPunchLeft].Pressed);
  EXPECT_FALSE(Player1Keys[12].Pressed);
  EXPECT_FALSE(Player2Keys[kiCickLeft].Pressed);
}

TEST_F(MainWindowTest, NavigationKeysAreGameKeysThatNothingElseTakes) {
  // Tab, the arrows and Alt would move the focus or open the menu elsewhere.
  const struct {
    Qt::Key QtKey;
    // The Windows virtual-key code that the key table holds for this key.
    uint16_t Code;
  } Cases[] = {{Qt::Key_Tab, 9},    {Qt::Key_Left, 37}, {Qt::Key_Up, 38},    {Qt::Key_Right, 39},
               {Qt::Key_Down, 40},  {Qt::Key_Alt, 18},  {Qt::Key_Space, 32}, {Qt::Key_Return, 13},
               {Qt::Key_Escape, 27}, {Qt::Key_F10, 121}};
  Form->show();
  // Focus and menu activation can only be observed in an active window, so being exposed is not
  // enough here.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
  for (const auto& C : Cases) {
    Player1Keys[kiBlock].Key = C.Code;
    QTest::keyPress(Form, C.QtKey);
    EXPECT_TRUE(Player1Keys[kiBlock].Pressed) << C.Code;
    QTest::keyRelease(Form, C.QtKey);
    EXPECT_FALSE(Player1Keys[kiBlock].Pressed) << C.Code;
    EXPECT_EQ(Form->MainMenu1->activeAction(), nullptr) << C.Code;
    EXPECT_FALSE(Form->MainMenu1->hasFocus()) << C.Code;
    EXPECT_TRUE(Form->isActiveWindow());
  }
}

TEST_F(MainWindowTest, AutoRepeatKeepsAKeyHeld) {
  Player2Keys[kiMoveLeft].Key = 37;
  QTest::keyPress(Form, Qt::Key_Left);
  // Built by hand because the auto-repeat flag, the last argument, has to be set. A held key can
  // arrive as pairs of release and press that carry this flag.
  QKeyEvent RepeatRelease(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(Form, &RepeatRelease);
  EXPECT_TRUE(Player2Keys[kiMoveLeft].Pressed) << "a release before a repeated press";
  // Cleared by hand, since the ignored release left it set and the next press would otherwise
  // prove nothing.
  Player2Keys[kiMoveLeft].Pressed = false;
  QKeyEvent RepeatPress(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(Form, &RepeatPress);
  EXPECT_TRUE(Player2Keys[kiMoveLeft].Pressed) << "a repeated press sets it again";
  QTest::keyRelease(Form, Qt::Key_Left);
  EXPECT_FALSE(Player2Keys[kiMoveLeft].Pressed);
}

TEST_F(MainWindowTest, AKeyLetsGoOfTheCodeItWentDownWithWhateverShiftDid) {
  // Holding Shift while a key is down changes the symbol its release reports.
  const struct {
    const char* Name;
    int DownKey, UpKey;
    Qt::KeyboardModifiers DownMods, UpMods;
    // The same for press and release: it names the physical key, while the reported symbol changes
    // with Shift.
    quint32 Scan;
    uint16_t Code;
  } Cases[] = {
      {"7, released as a German layout's Shift+7", Qt::Key_7, Qt::Key_Slash, Qt::NoModifier,
       Qt::ShiftModifier, 16, '7'},
      {"keypad 4, released as Shift's keypad Left", Qt::Key_4, Qt::Key_Left, Qt::KeypadModifier,
       Qt::KeypadModifier | Qt::ShiftModifier, 83, 100},
  };
  for (const auto& C : Cases) {
    Player1Keys[kiMoveLeft].Key = C.Code;
    // Binds the second player to the code that the release alone would yield and marks it as held.
    // If the release were looked up by its symbol, this entry would be let go and the first
    // player's would stick.
    Player2Keys[kiMoveLeft].Key = VirtualKeyCodeOf(C.UpKey, C.UpMods);
    Player2Keys[kiMoveLeft].Pressed = true;
    QKeyEvent Down(QEvent::KeyPress, C.DownKey, C.DownMods, C.Scan, 0, 0);
    QApplication::sendEvent(Form, &Down);
    EXPECT_TRUE(Player1Keys[kiMoveLeft].Pressed) << C.Name;
    QKeyEvent Up(QEvent::KeyRelease, C.UpKey, C.UpMods, C.Scan, 0, 0);
    QApplication::sendEvent(Form, &Up);
    EXPECT_FALSE(Player1Keys[kiMoveLeft].Pressed) << C.Name;
    EXPECT_TRUE(Player2Keys[kiMoveLeft].Pressed) << C.Name << ": another key's binding";
  }
}

TEST_F(MainWindowTest, KeysWithoutACodeNeverMatchUnboundEntries) {
  // Entry 19 and every unloaded entry hold 0.
  QTest::keyPress(Form, Qt::Key_Adiaeresis);
  // SetUp zeroed both tables, so looking up code 0 for this key would mark every entry as pressed.
  for (int I = 0; I < KeyTableSize; ++I) {
    EXPECT_FALSE(Player1Keys[I].Pressed) << I;
    EXPECT_FALSE(Player2Keys[I].Pressed) << I;
  }
}

TEST_F(MainWindowTest, KeysChangeNothingInEditorMode) {
  Player1Keys[kiMoveRight].Key = 'D';
  QTest::keyPress(Form, Qt::Key_D);
  // Set directly, so only the key handling sees the mode and the editor's own set-up does not run.
  EditMode = 1;
  QTest::keyRelease(Form, Qt::Key_D);
  EXPECT_TRUE(Player1Keys[kiMoveRight].Pressed) << "released in the editor: still held";
  Player1Keys[kiMoveLeft].Key = 'A';
  QTest::keyPress(Form, Qt::Key_A);
  EXPECT_FALSE(Player1Keys[kiMoveLeft].Pressed);
  // The mode is global and is put back for whatever runs next.
  EditMode = 0;
}

TEST_F(MainWindowTest, ClearBackBufferWhitensOnlyInEditorMode) {
  const QImage Before = BackImage();
  Form->ClearBackBuffer();
  EXPECT_EQ(BackImage(), Before);
  EditMode = 1;
  Form->ClearBackBuffer();
  EditMode = 0;
  // Opposite corners of the 600 by 250 arena, so a fill that falls one pixel short would be
  // noticed.
  EXPECT_EQ(BackCanvas->Pixel(0, 0), clWhite);
  EXPECT_EQ(BackCanvas->Pixel(599, 249), clWhite);
}

TEST_F(MainWindowTest, EditorModeRunsNoGameFrameAndTheCountdownWaits) {
  Clock.Set(400000);
  Form->startClick();
  EditMode = 1;
  // 3000 ticks after the click would be enough to start the fight, yet no game frame runs in the
  // editor. The tick difference goes on growing, so the first game frame afterwards starts the
  // fight without any text.
  FrameAt(403000);
  EXPECT_EQ(GameState, gsCountdown);
  EditMode = 0;
  FrameAt(403001);
  EXPECT_EQ(GameState, gsFighting) << "back in game mode the fight starts at once";
  EXPECT_EQ(RedMask(BackImage()), ExpectedMask(""));
}

TEST_F(MainWindowTest, ExceptionsInFramesAndCommandsAreShownAndTheLoopGoesOn) {
  // A frame: a punch sounds a clip, and the sound fails.
  GameState = gsFighting;
  Player1Keys[kiPunchLeft].Key = 'J';
  FakeSounds.ThrowOnClipPlay = true;
  QTest::keyPress(Form, Qt::Key_J);
  // Frames now come from the event loop, so the error passes through the guard around the timer's
  // call and not through the test.
  Form->IdleTimer->start();
  // At most 200 rounds of 20 ticks: the punch needs some frames before it sounds its clip.
  for (int I = 0; I < 200 && Messages.empty(); ++I) {
    Clock.Advance(20);
    QApplication::processEvents();
  }
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages.front(), "clip failed");
  EXPECT_TRUE(Form->IdleTimer->isActive());
  FakeSounds.ThrowOnClipPlay = false;
  QTest::keyRelease(Form, Qt::Key_J);
  const uint32_t Tick = CurrentTick;
  Clock.Advance(20);
  QApplication::processEvents();
  EXPECT_GT(CurrentTick, Tick) << "frames go on";
  Form->IdleTimer->stop();

  // A command: the start clip fails to play.
  Messages.clear();
  GameState = gsNoFight;
  FakeSounds.ThrowOnClipPlay = true;
  StartSound = ClipBuffer(16);  // counts as a clip buffer: it throws
  Form->start->trigger();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages.front(), "clip failed");
}

// The real message box runs its own event loop, in which frames go on. Behind
// a box shown for a failed command, a punch whose clip fails raises in every
// frame while its key is held: none of these may open a second box, and once
// the box is closed the game goes on.
TEST_F(MainWindowTest, AnErrorRaisedInEveryFrameBehindAnErrorBoxOpensNoOther) {
  // Takes the fixture's sink away, so errors open their real box.
  SetExceptionSink({});
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
  GameState = gsFighting;
  Player1Keys[kiPunchLeft].Key = 'J';
  FakeSounds.ThrowOnClipPlay = true;
  StartSound = ClipBuffer(16);  // counts as a clip buffer: it throws
  QTest::keyPress(Form, Qt::Key_J);
  const auto OpenBoxes = [] {
    std::vector<QMessageBox*> Boxes;
    // All widgets: a box opened over another is its child, not a top level.
    for (QWidget* W : QApplication::allWidgets())
      if (auto* B = qobject_cast<QMessageBox*>(W); B != nullptr && B->isVisible()) Boxes.push_back(B);
    return Boxes;
  };
  // The highest number of boxes seen at the same moment; more than one means that an error opened
  // a box over another.
  size_t MostBoxes = 0;
  int32_t Rounds = 0;
  uint32_t TickAtFirstRound = 0;
  uint32_t TickBehindTheBox = 0;
  QTimer Watch;
  Watch.setInterval(5);
  // Runs inside the box's own event loop while the trigger call below is still waiting, so it is
  // the only place that can watch the box and close it.
  QObject::connect(&Watch, &QTimer::timeout, [&] {
    const std::vector<QMessageBox*> Boxes = OpenBoxes();
    if (Boxes.empty()) return;
    MostBoxes = std::max(MostBoxes, Boxes.size());
    if (Rounds == 0) TickAtFirstRound = CurrentTick;
    if (++Rounds < 20) {
      // Moves the clock between rounds, so the frames behind the box have time to play on and
      // raise the error again.
      Clock.Advance(20);
      return;
    }
    TickBehindTheBox = CurrentTick;
    // Switched off before the boxes close, or the next frame with the key still held would open a
    // new one.
    FakeSounds.ThrowOnClipPlay = false;
    for (QMessageBox* B : Boxes) B->done(QMessageBox::Ok);
  });
  Watch.start();
  Form->IdleTimer->start();
  Form->start->trigger();  // returns once the box is closed
  Watch.stop();
  // The box is closed only in round 20, so fewer rounds mean that no box was up long enough and
  // the checks below would prove nothing.
  ASSERT_GE(Rounds, 20);
  EXPECT_EQ(MostBoxes, 1u);
  EXPECT_GT(TickBehindTheBox, TickAtFirstRound) << "frames run behind the box";
  QTest::keyRelease(Form, Qt::Key_J);
  const uint32_t Tick = CurrentTick;
  Clock.Advance(20);
  QApplication::processEvents();
  EXPECT_GT(CurrentTick, Tick) << "frames go on after the box";
  EXPECT_TRUE(OpenBoxes().empty());
  Form->IdleTimer->stop();
}

TEST_F(MainWindowTest, ActivationGivesTheFiguresTheOptionsColours) {
  QEvent Activate(QEvent::WindowActivate);
  QApplication::sendEvent(Form, &Activate);  // no options dialog yet: nothing happens
  EXPECT_EQ(Fighter1->Color, 0u);
  Form3 = new TForm3(Form);
  // Two different colours, so figures that got each other's would be noticed.
  Form3->p1_color->SetBrushColor(0x0000C0);
  Form3->p2_color->SetBrushColor(0xC00000);
  QApplication::sendEvent(Form, &Activate);
  EXPECT_EQ(Fighter1->Color, 0x0000C0u);
  EXPECT_EQ(Fighter2->Color, 0xC00000u);
}

// Whatever closes one of the program's dialogs, the main window gets the
// keyboard focus back and runs its activation, which gives the figures the
// swatch colours as they stand; no window manager hands the focus back here.
TEST_F(MainWindowTest, EveryDialogGivesTheMainWindowTheFocusAndItsActivationBack) {
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
  Form3 = new TForm3(Form);
  Form2 = new TForm2(Form);
  const TColor Swatch = 0x4080C0;
  struct Case {
    const char* What;
    std::function<void()> Run;                 // opens the dialog
    std::function<void(QWidget*)> Close;       // closes it once it is active
  };
  // Closes the dialog as its title bar button would, without any of the dialog's own buttons.
  auto CloseBox = [](QWidget* D) { D->close(); };
  auto ShowOptions = [this] { Form->Options1->trigger(); };
  auto ShowNewPhase = [this] {
    // The new-phase button belongs to the editor, so this goes into editor mode for the dialog and
    // returns to the game afterwards.
    Form->EditItemClick();
    Form->NewPhase->click();
    Form->GameItemClick();
  };
  const Case Cases[] = {
      {"Options, Apply", ShowOptions, [](QWidget*) { Form3->Button1->click(); }},
      {"Options, Cancel", ShowOptions, [](QWidget*) { Form3->Button2->click(); }},
      {"Options, close box", ShowOptions, CloseBox},
      {"new phase, Ok", ShowNewPhase, [](QWidget*) { Form2->Button1->click(); }},
      {"new phase, Cancel", ShowNewPhase, [](QWidget*) { Form2->Button2->click(); }},
      {"new phase, close box", ShowNewPhase, CloseBox},
      {"message box", [this] { Form->SpeedButton5Click(); }, CloseBox},
  };
  for (const Case& C : Cases) {
    // Cleared before every case, so the colour found at the end must come from the activation
    // after this dialog.
    Fighter1->Color = 0;
    bool Shown = false;
    // Queued before the dialog opens because C.Run() does not return while it is shown; the call
    // then runs in the dialog's event loop.
    QTimer::singleShot(0, Form, [&] {
      QWidget* Dialog = QApplication::activeModalWidget();
      Shown = Dialog != nullptr && QTest::qWaitForWindowActive(Dialog);
      // Changed while the dialog is open, so the figures can get this colour only from an
      // activation that comes later.
      Form3->p1_color->SetBrushColor(Swatch);
      if (Dialog != nullptr) C.Close(Dialog);
    });
    C.Run();
    EXPECT_TRUE(Shown) << C.What;
    // The activation comes as a window-system event: it may take a moment.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == Form; }))
        << C.What;
    // Compared with the swatch as it stands now and not with the constant, because closing the
    // dialog may change the swatch.
    EXPECT_EQ(Fighter1->Color, Form3->p1_color->BrushColor()) << C.What;
    EXPECT_NE(Fighter1->Color, 0u) << C.What;
  }
  // TearDown deletes Form3 only, so this dialog is removed here.
  delete Form2;
  Form2 = nullptr;
}

TEST_F(MainWindowTest, OptionsDialogIsShownWithTheLoopPaused) {
  Form3 = new TForm3(Form);
  bool PausedWhileShown = false;
  bool WasModal = false;
  // Queued first, since the trigger below blocks until the dialog closes. The values are stored
  // and checked after it has returned.
  QTimer::singleShot(0, Form3, [&] {
    PausedWhileShown = Paused;
    WasModal = Form3->isModal() && Form3->isVisible();
    Form3->reject();
  });
  Form->Options1->trigger();
  EXPECT_TRUE(PausedWhileShown);
  EXPECT_TRUE(WasModal);
  EXPECT_FALSE(Paused);
}

TEST_F(MainWindowTest, OptionsDialogStopsTheIdleLoopUntilItCloses) {
  Form3 = new TForm3(Form);
  Form->IdleTimer->start();
  bool LoopStopped = false;
  uint32_t TickWhileShown = 0;
  QTimer::singleShot(0, Form3, [&] {
    LoopStopped = !Form->IdleTimer->isActive();
    Clock.Advance(500);
    // An idle timer still running would get many chances to fire here and would move CurrentTick
    // by the 500 added above.
    for (int I = 0; I < 20; ++I) QApplication::processEvents();
    TickWhileShown = CurrentTick;
    Form3->reject();
  });
  const uint32_t Before = CurrentTick;
  Form->Options1->trigger();
  EXPECT_TRUE(LoopStopped);
  EXPECT_EQ(TickWhileShown, Before) << "no idle call while the dialog is shown";
  EXPECT_TRUE(Form->IdleTimer->isActive());
  Clock.Advance(10);
  QApplication::processEvents();
  EXPECT_EQ(CurrentTick, Clock.Now()) << "frames run again after it";
  Form->IdleTimer->stop();

  // A loop that was not running stays as it was.
  QTimer::singleShot(0, Form3, [&] { Form3->reject(); });
  Form->Options1->trigger();
  EXPECT_FALSE(Form->IdleTimer->isActive());
}

TEST_F(MainWindowTest, WebLinksOpenTheirAddresses) {
  UrlRecorder Recorder;
  // Takes over https addresses for the whole process, so no browser is started.
  QDesktopServices::setUrlHandler("https", &Recorder, "Open");
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
  Form->Visit1->trigger();
  QTest::mouseClick(Form->banner, Qt::LeftButton, Qt::NoModifier, QPoint(100, 30));
  QTest::mouseClick(Form->Label1, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  // The handler refers to a local object and must be removed before that object goes out of scope.
  QDesktopServices::unsetUrlHandler("https");
  // The order of the three actions: the menu item opens the product page, the banner and the link
  // below it the same banner page.
  const std::vector<QString> Expected = {ProductPageAddress, BannerPageAddress, BannerPageAddress};
  EXPECT_EQ(Recorder.Opened, Expected);
}

TEST_F(MainWindowTest, ExitClosesTheWindow) {
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
  Form->Exit1->trigger();
  EXPECT_FALSE(Form->isVisible());
}

// Stands outside the fixture because it destroys the window itself and then looks at the globals
// left behind.
TEST(MainWindowLifetime, DestroyingTheWindowReleasesWhatItMadeAndFramesStop) {
  SetDirectSoundFactory([](const DSGUID*, std::shared_ptr<IDirectSound>* Device, void*) {
    *Device = std::make_shared<FakeDevice>();
    return DS_OK;
  });
  auto* Form = new TForm1;
  EXPECT_NE(StartSound, nullptr);
  delete Form;
  SetDirectSoundFactory({});
  EXPECT_EQ(Fighter1, nullptr);
  EXPECT_EQ(Fighter2, nullptr);
  EXPECT_EQ(FrontCanvas, nullptr);
  // A null back canvas is also what makes a later idle call return without doing anything.
  EXPECT_EQ(BackCanvas, nullptr);
  EXPECT_EQ(DropletList, nullptr);
  EXPECT_EQ(StartSound, nullptr);
  EXPECT_EQ(SoundDevice, nullptr);
  EXPECT_NE(PhaseLib, nullptr) << "the library lives until the process ends";
}

}  // namespace

#include "test_main.moc"

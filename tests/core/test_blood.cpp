/*
 * Checks how a droplet flies, dies, is drawn and is erased, and how a list and a splash handle
 * many of them. Tests that need time make a manual clock first, because a droplet takes its start
 * tick when it is created; they then advance the clock and call Update. Tests that draw use two
 * global canvases installed by a fixture. Where a whole frame is played it goes Erase, Update,
 * Draw, so the old place is restored before the droplets move.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include "effects/blood.h"
#include "platform/canvas.h"
#include "platform/random.h"
#include "platform/tick.h"
#include "shared/common.h"

namespace {

struct MotionCase {
  const char* What;
  double VX, VY;
  uint32_t T;
  int32_t X, Y;
};

// The cases start at (300, 100) and follow x = X0 + VX * t and y = Y0 + VY * t + 150 * t * t, with
// t in seconds. For the worked example t is 0.2: 300 + 20 = 320 and 100 - 20 + 6 = 86.
TEST(DropletMotion, FollowsSpeedAndGravityRoundingHalvesToEven) {
  const MotionCase Cases[] = {
      {"at its start when no time has passed", 100, -100, 0, 300, 100},
      {"the worked example", 100, -100, 200, 320, 86},
      {"x of 302.5 rounds down to even", 2.5, 0, 1000, 302, 250},
      {"x of 303.5 rounds up to even", 3.5, 0, 1000, 304, 250},
      {"gravity alone gives 101.5, rounded to 102", 0, 0, 100, 300, 102},
      {"-1 + 1.5 gives 100.5, rounded to 100", 0, -10, 100, 300, 100},
  };
  for (const MotionCase& C : Cases) {
    ManualClock Clock(5000);
    TDroplet D(300, 100, 4, C.VX, C.VY);
    Clock.Advance(C.T);
    D.Update();
    EXPECT_EQ(D.X, C.X) << C.What;
    EXPECT_EQ(D.Y, C.Y) << C.What;
    // Update leaves the start alone: it computes from the whole elapsed time instead of adding
    // steps, so rounding to pixels does not pile up from frame to frame.
    EXPECT_EQ(D.X0, 300) << C.What;
    EXPECT_EQ(D.Y0, 100) << C.What;
  }
}

TEST(DropletMotion, ElapsedTimeSurvivesTheTickCounterWrap) {
  // The counter goes from 2^32 - 100 past zero to 100. Unsigned subtraction still gives 200 ms, so
  // the droplet lands where the worked example puts it.
  ManualClock Clock(0xFFFFFFFFu - 99u);  // 100 ms before the wrap
  TDroplet D(300, 100, 4, 100, -100);
  D.LifeTime = DropletLifeTime;
  Clock.Advance(200);
  D.Update();
  EXPECT_EQ(Clock.Now(), 100u);
  EXPECT_EQ(D.X, 320);
  EXPECT_EQ(D.Y, 86);
  EXPECT_FALSE(D.Dead);
}

TEST(DropletMotion, AliveAtItsLifetimeDeadOneMillisecondLaterAndStillPlaced) {
  ManualClock Clock(1000);
  TDroplet D(300, 100, 4, 100, -100);
  D.LifeTime = DropletLifeTime;
  Clock.Advance(600);
  D.Update();
  EXPECT_FALSE(D.Dead);
  Clock.Advance(1);
  D.Update();
  EXPECT_TRUE(D.Dead);
  // Placed for T = 601: 300 + 60.1 and 100 - 60.1 + 54.18015.
  EXPECT_EQ(D.X, 360);
  EXPECT_EQ(D.Y, 94);
}

// No game frame runs in editor mode or behind the options dialog, so a droplet
// can come back after hours, when its fall no longer fits in an int.
TEST(DropletMotion, ADropletBackAfterHoursIsDeadFarBelowTheArenaAndErasesNothing) {
  // Four hours is t = 14400, so 150 * t * t is about 31 billion, far over the int maximum. The
  // second value is the longest gap a 32-bit tick can express.
  const uint32_t Elapsed[] = {4u * 60 * 60 * 1000, 0xFFFFFFFFu};
  for (uint32_t T : Elapsed) {
    ManualClock Clock(1000);
    TDropletList List;
    List.Add(new TDroplet(300, 100, 4, 0, -100));
    List.Items(0)->LifeTime = DropletLifeTime;
    Clock.Advance(T);
    List.Update();
    const TDroplet* D = List.Items(0);
    EXPECT_TRUE(D->Dead) << T;
    EXPECT_EQ(D->X, 300) << T;
    EXPECT_GT(D->Y, 1000000000) << T;
    TRect R;
    List.GetBounds(R);
    EXPECT_EQ(R, Rect(296, 250, 304, 250)) << T;
  }
}

// LifeTime starts at 0, and death needs an elapsed time greater than it: 0 is not, 1 is. Code that
// creates a droplet by hand has to set LifeTime for it to last.
TEST(DropletMotion, CreatedAloneItDiesOnceTheTickMoves) {
  ManualClock Clock(1000);
  TDroplet D(10, 20, 3, 0, 0);
  EXPECT_EQ(D.LifeTime, 0);
  EXPECT_EQ(D.StartTick, 1000u);
  D.Update();
  EXPECT_FALSE(D.Dead);
  Clock.Advance(1);
  D.Update();
  EXPECT_TRUE(D.Dead);
}

// Droplets placed by hand at (X, Y) with a size; no update needed.
struct BoundsCase {
  const char* What;
  std::vector<std::array<int32_t, 3>> Droplets;  // X, Y, Size
  TRect Expected;
};

TEST(DropletBounds, CoverEveryDropletWithItsSizeAsMarginClampedOnlyWhenNotEmpty) {
  // The bounds start inverted at (600, 250, 0, 0) and widen to each droplet's place minus and plus
  // its Size. Clamping is skipped for a box without area: (700, 100) with size 0 gives left 600,
  // right 700 and top and bottom 100, so the right edge stays beyond the arena.
  const BoundsCase Cases[] = {
      {"no droplets", {}, Rect(600, 250, 0, 0)},
      {"one inside", {{100, 50, 4}}, Rect(96, 46, 104, 54)},
      {"two inside", {{100, 50, 4}, {200, 80, 2}}, Rect(96, 46, 202, 82)},
      {"all off the right edge", {{610, 100, 4}, {620, 120, 6}}, Rect(600, 96, 600, 126)},
      {"all above the top", {{100, -10, 4}}, Rect(96, 0, 104, 0)},
      {"all off the left edge", {{-10, 100, 4}}, Rect(0, 96, 0, 104)},
      {"all below the bottom", {{100, 260, 4}}, Rect(96, 250, 104, 250)},
      {"partly outside a corner", {{598, -2, 6}}, Rect(592, 0, 600, 4)},
      {"empty before clamping stays unclamped", {{700, 100, 0}}, Rect(600, 100, 700, 100)},
  };
  for (const BoundsCase& C : Cases) {
    TDropletList List;
    for (const auto& [X, Y, Size] : C.Droplets) List.Add(new TDroplet(X, Y, Size, 0, 0));
    TRect R;
    List.GetBounds(R);
    EXPECT_EQ(R, C.Expected) << C.What;
  }
}

// A back buffer and a background of the arena's size, installed as the globals.
class DropletCanvases : public ::testing::Test {
 protected:
  void SetUp() override {
    Back.Canvas()->Brush.Color = clWhite;
    Back.Canvas()->FillRect(Rect(0, 0, ArenaWidth, ArenaHeight));
    Background.Canvas()->Brush.Color = clGray;
    Background.Canvas()->FillRect(Rect(0, 0, ArenaWidth, ArenaHeight));
    BackCanvas = Back.Canvas();
    BackgroundCanvas = Background.Canvas();
  }
  // The canvases belong to this object's bitmaps, which are destroyed after TearDown; pointers
  // left in the globals would dangle in the next test.
  void TearDown() override {
    BackCanvas = nullptr;
    BackgroundCanvas = nullptr;
  }
  TBitmap Back{ArenaWidth, ArenaHeight};
  TBitmap Background{ArenaWidth, ArenaHeight};
};

TEST_F(DropletCanvases, DrawsAFilledRedDiscWithoutOutlineAndLeavesTheSettings) {
  BackCanvas->Pen.Color = clBlack;
  BackCanvas->Pen.Width = 3;
  BackCanvas->Brush.Style = bsClear;
  TDroplet D(100, 50, 6, 0, 0);
  D.Draw();
  EXPECT_EQ(BackCanvas->Pixel(103, 53), clRed);
  // The disc's own edge pixels are red too: no black outline.
  for (int32_t X = 100; X < 106; ++X)
    for (int32_t Y = 50; Y < 56; ++Y) EXPECT_NE(BackCanvas->Pixel(X, Y), clBlack) << X << "," << Y;
  // X and Y are the top left corner of the disc's box, not its centre: size 6 at x 100 stays
  // within columns 100 to 105.
  EXPECT_EQ(BackCanvas->Pixel(106, 53), clWhite);
  EXPECT_EQ(BackCanvas->Pixel(99, 53), clWhite);
  EXPECT_EQ(BackCanvas->Pen.Style, psClear);
  EXPECT_EQ(BackCanvas->Pen.Width, 1);
  EXPECT_EQ(BackCanvas->Brush.Style, bsSolid);
  EXPECT_EQ(BackCanvas->Brush.Color, clRed);
}

TEST_F(DropletCanvases, EraseCopiesTheBackgroundUnderTheBoundsOnly) {
  TDropletList List;
  List.Add(new TDroplet(100, 50, 4, 0, 0));
  List.Add(new TDroplet(120, 60, 2, 0, 0));
  List.Erase();  // bounds (96, 46) to (122, 62)
  // One rectangle covers both droplets and the gap between them: left 100 - 4, top 50 - 4, right
  // 120 + 2, bottom 60 + 2. Right and bottom are exclusive, so (121, 61) is copied while column
  // 122 and row 62 are not.
  EXPECT_EQ(BackCanvas->Pixel(96, 46), clGray);
  EXPECT_EQ(BackCanvas->Pixel(121, 61), clGray);
  EXPECT_EQ(BackCanvas->Pixel(110, 55), clGray);
  EXPECT_EQ(BackCanvas->Pixel(95, 46), clWhite);
  EXPECT_EQ(BackCanvas->Pixel(122, 61), clWhite);
  EXPECT_EQ(BackCanvas->Pixel(121, 62), clWhite);
}

TEST_F(DropletCanvases, EraseCopiesNothingForAnEmptyListOrDropletsAllOffOneSide) {
  TDropletList Empty;
  Empty.Erase();
  const int32_t Off[][2] = {{650, 100}, {-30, 100}, {100, -30}, {100, 280}};
  for (const auto& [X, Y] : Off) {
    TDropletList List;
    List.Add(new TDroplet(X, Y, 6, 0, 0));
    List.Add(new TDroplet(X + 5, Y + 5, 6, 0, 0));
    List.Erase();
  }
  for (int32_t X : {0, 100, 599})
    for (int32_t Y : {0, 100, 249}) EXPECT_EQ(BackCanvas->Pixel(X, Y), clWhite) << X << "," << Y;
}

// After about 45 minutes without a frame a droplet is held at y 2^30, where
// the sum of its box's corners no longer fits an int.
TEST_F(DropletCanvases, ADropletBackAfterLongWithoutFramesIsDrawnAndErasedWithoutOverflow) {
  const uint32_t Elapsed[] = {45u * 60 * 1000, 4u * 60 * 60 * 1000, 0xFFFFFFFFu};
  for (uint32_t T : Elapsed) {
    ManualClock Clock(1000);
    TDropletList List;
    List.Splash(300, 100, -80, -120);
    // At 45 minutes t is 2700 and y is about -2.7 billion + 1.09 billion, still far above the
    // arena, while the splash is far below it. At the longest time x would be about -8.6 billion,
    // which no int holds.
    List.Add(new TDroplet(300, 100, 6, -2000, -1000000));  // flung far up and left
    List.Items(SplashDroplets)->LifeTime = DropletLifeTime;
    Clock.Advance(T);
    List.Erase();
    List.Update();
    EXPECT_EQ(List.Items(0)->Y, 1 << 30) << T;
    List.Draw();
    int32_t Red = 0;
    for (int32_t X = 0; X < ArenaWidth; ++X)
      for (int32_t Y = 0; Y < ArenaHeight; ++Y) Red += BackCanvas->Pixel(X, Y) == clRed;
    EXPECT_EQ(Red, 0) << T;
    List.Erase();
  }
}

TEST_F(DropletCanvases, ListDrawsEveryDropletDeadOnesIncludedLaterOnTop) {
  TDropletList List;
  List.Add(new TDroplet(10, 10, 4, 0, 0));
  List.Add(new TDroplet(30, 10, 4, 0, 0));
  List.Items(1)->Dead = true;
  List.Draw();
  EXPECT_EQ(BackCanvas->Pixel(12, 12), clRed);
  EXPECT_EQ(BackCanvas->Pixel(32, 12), clRed);
}

TEST(DropletList, RemovesNeighbouringDeadDropletsInOnePassKeepingOrderThenMovesTheRest) {
  ManualClock Clock(0);
  TDropletList List;
  for (int32_t I = 0; I < 5; ++I) {
    List.Add(new TDroplet(I * 100, 100, 3, 100, 0));
    List.Items(I)->LifeTime = DropletLifeTime;
  }
  // Two dead neighbours catch a removal loop that steps past the item moving into a freed place; a
  // dead last item catches one that runs past the end.
  List.Items(1)->Dead = true;
  List.Items(2)->Dead = true;
  List.Items(4)->Dead = true;
  Clock.Advance(100);
  List.Update();
  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(List.Items(0)->X0, 0);
  EXPECT_EQ(List.Items(1)->X0, 300);
  EXPECT_EQ(List.Items(0)->X, 10);
  EXPECT_EQ(List.Items(1)->X, 310);
}

TEST(DropletList, ADropletGoneDeadStaysOneFrameForItsEraseThenGoes) {
  ManualClock Clock(0);
  TDropletList List;
  List.Splash(300, 100, 50, -50);
  Clock.Advance(601);
  // Update removes droplets already dead, then moves the rest and marks those past their lifetime.
  // Droplets marked here therefore stay listed until the next Update, and an Erase in between can
  // still restore the background at their last place.
  List.Update();
  EXPECT_EQ(List.Count(), SplashDroplets);
  for (int32_t I = 0; I < List.Count(); ++I) EXPECT_TRUE(List.Items(I)->Dead);
  Clock.Advance(20);
  List.Update();
  EXPECT_EQ(List.Count(), 0);
}

TEST(DropletList, ClearEmptiesTheList) {
  TDropletList List;
  List.Splash(300, 100, 50, -50);
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
  List.Update();
  EXPECT_EQ(List.Count(), 0);
}

TEST(DropletSplash, AddsFourteenDropletsFromTheReseededGeneratorInSizeFxFyOrder) {
  ManualClock Clock(12345);
  TDropletList List;
  List.Splash(250, 120, 80, -60);
  ASSERT_EQ(List.Count(), SplashDroplets);

  // Splash seeds the generator with the current tick, so setting the same seed replays its draws.
  // The order size, FX, FY is part of the result: swapping two draws would give other sizes and
  // speeds.
  RandSeed = 12345;  // what the splash reseeded from
  for (int32_t I = 0; I < SplashDroplets; ++I) {
    const TDroplet* D = List.Items(I);
    const int32_t Size = Random(5) + 2;
    const double FX = Random() + 0.5;
    const double FY = Random() + 0.5;
    EXPECT_EQ(D->Size, Size) << I;
    EXPECT_DOUBLE_EQ(D->VX, FX * 80) << I;
    EXPECT_DOUBLE_EQ(D->VY, FY * -60) << I;
    EXPECT_EQ(D->X, 250);
    EXPECT_EQ(D->Y, 120);
    EXPECT_EQ(D->LifeTime, DropletLifeTime);
    EXPECT_FALSE(D->Dead);
    EXPECT_GE(D->Size, 2);
    EXPECT_LE(D->Size, 6);
    EXPECT_GT(D->VX, 0.0);
    EXPECT_LT(D->VY, 0.0);
  }
}

TEST(DropletSplash, TwoSplashesInTheSameMillisecondAreIdentical) {
  ManualClock Clock(777);
  TDropletList List;
  List.Splash(100, 100, 120, -90);
  // The extra draw moves the generator on, but the second Splash seeds it afresh from the same
  // tick, 777. Sizes and factors repeat, and the opposite direction just flips the sign of VX.
  Random();  // a draw in between, as the computer player might make
  List.Splash(400, 100, -120, -90);
  ASSERT_EQ(List.Count(), 2 * SplashDroplets);
  for (int32_t I = 0; I < SplashDroplets; ++I) {
    const TDroplet* A = List.Items(I);
    const TDroplet* B = List.Items(I + SplashDroplets);
    EXPECT_EQ(A->Size, B->Size) << I;
    EXPECT_DOUBLE_EQ(A->VX, -B->VX) << I;
    EXPECT_DOUBLE_EQ(A->VY, B->VY) << I;
  }
}

}  // namespace

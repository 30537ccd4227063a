// Whole fights of computer against computer through the main loop's game
// frame, with the game's invariants checked after every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "effects/blood.h"
#include "fight_sim.h"
#include "fighter/fighter.h"
#include "platform/random.h"
#include "shared/common.h"
#include "shared/phases.h"

namespace {

// Simulated time within which every fight so far has ended with room to
// spare (the longest seen lasts under a minute).
constexpr uint32_t FightBoundMs = 180 * 1000;

// Pixels of the back buffer that differ from the background outside what the
// last frame drew: the figures, the droplets and the health-bar strip.
int32_t Trails(const TFightSim& Sim) {
  TRect Keep[3];
  Sim.Fighter(1)->GetBounds(Keep[0]);
  Sim.Fighter(2)->GetBounds(Keep[1]);
  DropletList->GetBounds(Keep[2]);
  constexpr int32_t BarStrip = 40;  // labels and bars of both players
  const QImage& Back = Sim.BackBuffer().Image();
  const QImage& Ground = Sim.Background().Image();
  int32_t Count = 0;
  for (int32_t Y = BarStrip; Y < ArenaHeight; ++Y)
    for (int32_t X = 0; X < ArenaWidth; ++X) {
      bool Drawn = false;
      for (const TRect& R : Keep) Drawn = Drawn || PointInRect(X, Y, R);
      if (!Drawn && Back.pixel(X, Y) != Ground.pixel(X, Y)) ++Count;
    }
  return Count;
}

void ExpectDecided(const TFightSim& Sim, const TFightResult& R) {
  ASSERT_EQ(R.Violation, "");
  ASSERT_TRUE(R.Ended) << "still " << StatePhaseNames[R.State1] << " / "
                       << StatePhaseNames[R.State2] << " after " << R.TotalMs << " ms";
  EXPECT_EQ(GameState, gsNoFight);
  EXPECT_TRUE((R.State1 == LooserLie && R.State2 == WinnerPhaseEnd) ||
              (R.State1 == WinnerPhaseEnd && R.State2 == LooserLie))
      << StatePhaseNames[R.State1] << " / " << StatePhaseNames[R.State2];
  const int32_t LoserHealth = R.Winner == 1 ? R.Health2 : R.Health1;
  EXPECT_EQ(LoserHealth, 0);
  EXPECT_LT(R.TotalMs, FightBoundMs);
  EXPECT_GT(R.FightMs, 0u);
  EXPECT_EQ(Trails(Sim), 0) << "erase left part of an earlier frame behind";
}

struct SimCase {
  const char* Name;
  uint32_t StepMs;
  bool Random;
  int32_t Fights;  // one after another in one arena
};

class FightSimPairings : public ::testing::TestWithParam<SimCase> {};

TEST_P(FightSimPairings, EveryPairingOfSkillsEndsWithOneLyingAndOneStanding) {
  const SimCase& C = GetParam();
  for (int32_t S1 = 0; S1 < 4; ++S1)
    for (int32_t S2 = 0; S2 < 4; ++S2) {
      SCOPED_TRACE(testing::Message() << "skills " << S1 << " vs " << S2);
      TFightSim Sim(static_cast<uint32_t>(100 + 4 * S1 + S2));
      TFightConfig Config;
      Config.Skill1 = S1;
      Config.Skill2 = S2;
      Config.StepMs = C.StepMs;
      Config.RandomSteps = C.Random;
      Config.MaxFightMs = FightBoundMs;
      for (int32_t N = 0; N < C.Fights; ++N) {
        SCOPED_TRACE(testing::Message() << "fight " << N + 1);
        const TFightResult R = Sim.RunFight(Config);
        ExpectDecided(Sim, R);
        EXPECT_LE(R.MaxDroplets, SimMaxDroplets);
        if (HasFatalFailure()) return;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, FightSimPairings,
                         ::testing::Values(SimCase{"Step10ms", 10, false, 1},
                                           SimCase{"RandomSteps", 0, true, 1}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// What one fight leaves behind (latches, timers, droplets, step ticks) must not
// keep the next from ending.
TEST(FightSim, FightsOneAfterAnotherInOneArenaAllEnd) {
  TFightSim Sim(9);
  TFightConfig Config;
  Config.Skill1 = 0;
  Config.Skill2 = 3;
  Config.RandomSteps = true;
  Config.MaxFightMs = FightBoundMs;
  for (int32_t N = 0; N < 4; ++N) {
    SCOPED_TRACE(testing::Message() << "fight " << N + 1);
    ExpectDecided(Sim, Sim.RunFight(Config));
    if (HasFatalFailure()) return;
  }
}

// The counter wraps during the countdown, early in the fight and late in it.
TEST(FightSim, FightsAcrossTheTickWrapEnd) {
  for (uint32_t Start : {0xFFFFFFFFu - 1000, 0xFFFFFFFFu - 5000, 0xFFFFFFFFu - 20000}) {
    SCOPED_TRACE(testing::Message() << "from " << Start);
    TFightSim Sim(11, Start);
    TFightConfig Config;
    Config.Skill1 = 1;
    Config.Skill2 = 2;
    Config.MaxFightMs = FightBoundMs;
    ExpectDecided(Sim, Sim.RunFight(Config));
    if (HasFatalFailure()) return;
  }
}

TEST(FightSim, SameSeedAndStepsReplayTheSameFight) {
  TFightConfig Config;
  Config.Skill1 = 1;
  Config.Skill2 = 2;
  Config.RandomSteps = true;
  TFightResult First;
  {
    TFightSim Sim(42);
    First = Sim.RunFight(Config);
  }
  TFightSim Sim(42);
  const TFightResult Second = Sim.RunFight(Config);
  EXPECT_EQ(First.Frames, Second.Frames);
  EXPECT_EQ(First.FightMs, Second.FightMs);
  EXPECT_EQ(First.Winner, Second.Winner);
  EXPECT_EQ(First.Health1, Second.Health1);
  EXPECT_EQ(First.Health2, Second.Health2);
}

TEST(FightSim, CountdownShowsReadyThenStartsTheFightAt2500Ms) {
  TFightSim Sim(1);
  Sim.NewFight();
  const TRect Countdown{200, 80, 400, 120};
  const auto RedIn = [&](const TBitmap& B) {
    for (int32_t Y = Countdown.Top; Y < Countdown.Bottom; ++Y)
      for (int32_t X = Countdown.Left; X < Countdown.Right; ++X)
        if (B.Image().pixel(X, Y) == qRgb(255, 0, 0)) return true;
    return false;
  };
  Sim.Frame();  // same millisecond as "New fight!": nothing yet
  EXPECT_FALSE(RedIn(Sim.BackBuffer()));
  Sim.Clock().Advance(1);
  Sim.Frame();
  EXPECT_TRUE(RedIn(Sim.BackBuffer()));
  EXPECT_FALSE(RedIn(Sim.Screen())) << "the text reaches the screen with the next flip";
  Sim.Clock().Advance(1);
  Sim.Frame();
  EXPECT_TRUE(RedIn(Sim.Screen()));
  Sim.Clock().Advance(2497);
  Sim.Frame();
  EXPECT_EQ(GameState, gsCountdown);
  Sim.Clock().Advance(1);
  Sim.Frame();
  EXPECT_EQ(GameState, gsFighting);
  EXPECT_FALSE(RedIn(Sim.BackBuffer())) << "the fight starts on a wiped text";
}

// The flip copies only what changed since the last one, yet the screen holds
// after every frame exactly what a copy of the whole back buffer would give,
// across fights one after another; "New fight!" repaints it whole.
TEST(FightSim, ScreenEqualsTheBackBufferAfterEveryFlipOfAFight) {
  TFightSim Sim(5);
  for (int32_t P = 1; P <= 2; ++P) Sim.Fighter(P)->Computer = true;
  Sim.Fighter(1)->Skill = 0;
  Sim.Fighter(2)->Skill = 2;
  constexpr int64_t Whole = int64_t{ArenaWidth} * ArenaHeight;
  int64_t Frames = 0, FightFrames = 0, FightCopied = 0;
  for (int32_t Fight = 0; Fight < 2; ++Fight) {
    Sim.NewFight();
    bool First = true;
    while (Frames < 40000) {
      Sim.Clock().Advance(1 + static_cast<uint32_t>(Frames % 23));
      Sim.BeginFrame();
      Sim.Loop().EraseStep();
      Sim.Loop().UpdateStep();
      Sim.Loop().DrawStep();
      Sim.Loop().FlipStep();
      ++Frames;
      ASSERT_EQ(Sim.Screen().Image(), Sim.BackBuffer().Image()) << "frame " << Frames;
      int64_t Copied = 0;
      for (const TRect& R : Sim.Flipped()) Copied += int64_t{R.Right - R.Left} * (R.Bottom - R.Top);
      if (First) {
        EXPECT_EQ(Copied, Whole) << "the frame after \"New fight!\"";
      }
      First = false;
      if (GameState == gsFighting) ++FightFrames, FightCopied += Copied;
      if (GameState == gsCountdown) Sim.Loop().CountdownStep();
      if (GameState == gsNoFight) break;
    }
    ASSERT_EQ(GameState, gsNoFight) << "fight " << Fight + 1 << " ended";
  }
  ASSERT_GT(FightFrames, 0);
  EXPECT_LT(FightCopied / FightFrames, Whole / 4) << "a fight frame copies a fraction of the arena";
}

// The whole-fight tests are only as strong as these checks: each must fire on
// its own broken invariant and stay quiet at its bound.
TEST(FightSim, CheckFrameNamesEachBrokenInvariant) {
  const struct {
    const char* Name;
    int32_t Health;
    uint8_t State;
    int32_t Splashes;
    const char* Expected;
  } Cases[] = {
      {"all hold", 100, BasicPos, 0, ""},
      {"health 0, last state", 0, LooserLie, 0, ""},
      {"health below 0", -1, BasicPos, 0, "player 2 health -1"},
      {"health above 100", 101, BasicPos, 0, "player 2 health 101"},
      {"state past the last", 100, StateCount, 0, "player 2 state 27"},
      {"droplets at the bound", 100, BasicPos, SimMaxDroplets / SplashDroplets, ""},
      {"droplets beyond it", 100, BasicPos, SimMaxDroplets / SplashDroplets + 1,
       "droplets in flight: 910"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFightSim Sim(1);
    Sim.Fighter(2)->Health = C.Health;
    Sim.Fighter(2)->State = C.State;
    for (int32_t I = 0; I < C.Splashes; ++I) DropletList->Splash(300, 100, -100, -50);
    EXPECT_EQ(Sim.CheckFrame(), C.Expected);
  }
}

TEST(FightSim, FrameReportsAFigureTheClampCannotFitIntoTheArena) {
  TFightSim Sim(1);
  // Hands 800 pixels apart in every pose: no origin keeps both inside.
  for (const char* Name : StatePhaseNames)
    for (TPhasePosition& Pos : PhaseLib->Find(Name)->Positions) {
      Pos.Points[ptLHand].X = -400;
      Pos.Points[ptRHand].X = 400;
    }
  Sim.Fighter(1)->SetState(BasicPos);
  Sim.Fighter(2)->SetState(BasicPos);
  Sim.Clock().Advance(10);
  Sim.Frame();
  const std::string Broken = Sim.CheckFrame();
  EXPECT_EQ(Broken.rfind("player 1 bounds ", 0), 0u) << Broken;
}

TEST(FightSim, LeavesTheGameGlobalsAsItFoundThem) {
  TPhaseLib* Lib = PhaseLib;
  TFighter* F1 = Fighter1;
  TDropletList* Droplets = DropletList;
  TCanvas* Back = BackCanvas;
  const uint8_t State = GameState;
  const uint32_t Seed = RandSeed;
  {
    TFightSim Sim(5);
    TFightConfig Config;
    Config.Skill1 = 0;
    Config.Skill2 = 3;
    Sim.RunFight(Config);
    EXPECT_NE(PhaseLib, Lib);
  }
  EXPECT_EQ(PhaseLib, Lib);
  EXPECT_EQ(Fighter1, F1);
  EXPECT_EQ(DropletList, Droplets);
  EXPECT_EQ(BackCanvas, Back);
  EXPECT_EQ(GameState, State);
  EXPECT_EQ(RandSeed, Seed);
}

}  // namespace

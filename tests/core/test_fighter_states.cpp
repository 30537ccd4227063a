// The figure's frame update: pose stepping, latches, the state handlers, the
// displacements, the arena clamp and the end of a fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/blood.h"
#include "effects/sound.h"
#include "fighter/fighter.h"
#include "fighter_fixture.h"
#include "platform/tick.h"
#include "shared/common.h"
#include "shared/phases.h"

namespace {

using fighter_fixture::Upright;

// Every position of every phase is the upright pose. Tests shift single
// points where they need to.
constexpr int32_t PoseTime = 100;

// Gives the number of positions per phase. The long phases need the positions that tests name,
// such as 8 in JumpUp, 6 in CickBodyDrop1 and 3 in CickUp. A phase with one position ends at every
// step.
int32_t PositionsOf(const char* Name) {
  const std::string N = Name;
  if (N == "JumpUp" || N == "JumpCick") return 9;
  if (N == "CickBodyDrop1") return 8;
  if (N == "CickUp") return 5;
  if (N == "WinnerPhaseEnd" || N == "LooserLie") return 1;
  return 3;
}

// Equal poses mean that a limb reaches a target or a body drifts only where a test has moved a
// point.
void MakeUpright(TPhasePosition& Pos) {
  std::copy(std::begin(Upright), std::end(Upright), Pos.Points);
}

// The latches that follow the key table. The limb latches are left out because letting go of a key
// must not clear them.
constexpr uint32_t HumanLatches = lkPunch | lkPunchUp | lkCick | lkCickUp | lkJump;

class FighterStatesTest : public fighter_fixture::FighterFixture {
 protected:
  FighterStatesTest() : FighterFixture(10000) {}

  void SetUp() override {
    SetUpArena(PositionsOf, PoseTime, MakeUpright, 150, 450);
    // Clips collects the sounds in order as "player:clip", for example "1:jump". Tests that loop
    // over cases clear it between them.
    RecordClips(&Clips);
    Player1Keys = TKeyTable{};
    Player2Keys = TKeyTable{};
    CurrentTick = Clock.Now();
    F1 = Fighter1;
    F2 = Fighter2;
  }

  // Player 1 holds exactly these keys.
  static void Hold(std::initializer_list<int32_t> Keys) {
    // Starts from an empty table, so each call replaces the keys of the call before, and an empty
    // list lets go of everything.
    Player1Keys = TKeyTable{};
    for (int32_t K : Keys) Player1Keys[K].Pressed = true;
  }

  // One frame of player 1 alone, Ms after the last.
  void Frame(uint32_t Ms = 1) {
    // The clock moves before CurrentTick is read from it, so both agree during Update. Pose
    // stepping follows the clock, while the pause between crouch kicks is compared with
    // CurrentTick.
    Clock.Advance(Ms);
    CurrentTick = GetTickCount();
    F1->Update();
  }

  // One frame of both figures, in the main loop's order.
  void BothFrame(uint32_t Ms) {
    Clock.Advance(Ms);
    CurrentTick = GetTickCount();
    // Player 1 goes first, which decides the result when both figures finish a phase in the same
    // frame.
    F1->Update();
    F2->Update();
  }

  // Puts F into state S at position I with the position's time already spent,
  // so the next frame steps.
  void Enter(TFighter* F, uint8_t S, int32_t I = 0) {
    F->SetState(S);
    F->SetPos(I);
    // With StepTick at now - 100 and a time of 100, the sum equals now. That is not yet past, so a
    // frame of at least 1 ms is needed to step.
    F->StepTick = Clock.Now() - PoseTime;
  }

  // Frames of PoseTime + 1 until F's phase has ended once.
  void RunToPhaseEnd(TFighter* F) {
    // Each frame of 101 ms advances one position, so 50 frames are more than the longest phase of
    // 9 needs. Frame updates player 1 only, so F must be that figure.
    for (int32_t I = 0; I < 50; ++I) {
      Frame(PoseTime + 1);
      // Checked after every frame because PhaseDone lasts for one frame only.
      if (F->PhaseDone) return;
    }
    FAIL() << "the phase never ended";
  }

  // Every position of every phase gets its body line at LocalX, so that the
  // body centres of both figures lie off their origins.
  static void SetEveryBodyX(int32_t LocalX) {
    for (const char* Name : StatePhaseNames)
      for (int32_t I = 0; I < PhaseLib->Find(Name)->Number; ++I) SetBodyX(Name, I, LocalX);
  }

  static void SetBodyX(const std::string& Phase, int32_t I, int32_t LocalX) {
    // Edits the shared library, so it has to come before the figure enters the position. Moving
    // top and bottom together keeps the body upright. For a figure facing -1, local x -10 lies 10
    // pixels toward larger x.
    TPhasePosition& P = PhaseLib->Find(Phase)->Positions[static_cast<size_t>(I)];
    P.Points[ptTop].X = LocalX;
    P.Points[ptBottom].X = LocalX;
  }

  // Player 1's local point that lands on arena (SX, SY).
  TPoint AttackerPoint(int32_t SX, int32_t SY) const {
    // Depends on player 1's current origin and facing, so both must be set before the point is
    // worked out.
    return fighter_fixture::LocalPoint(*F1, SX, SY);
  }

  std::vector<std::string> Clips;
  TFighter* F1 = nullptr;
  TFighter* F2 = nullptr;
};

// ---- The pose-stepping rule ----

struct StepCase {
  // One row is a start tick, a position time and a current tick, with the answer to whether the
  // pose moves on.
  const char* Name;
  uint32_t StepTick;
  int32_t Time;
  uint32_t Now;
  bool Steps;
};

TEST_F(FighterStatesTest, PoseStepsOnlyWhenTheTickIsStrictlyPastStepTickPlusTime) {
  const StepCase Cases[] = {
      {"exactly the time", 1000, 100, 1100, false},
      {"one ms more", 1000, 100, 1101, true},
      {"zero time, same tick", 1000, 0, 1000, false},
      {"zero time, next tick", 1000, 0, 1001, true},
      {"negative time, same tick", 1000, -5, 1000, true},
      // A tick behind the step tick means the counter has wrapped since.
      {"negative time, a tick behind", 1000, -5, 996, true},
      {"negative sum", 3, -5, 0, true},
      {"sum beyond the counter's end", 0xFFFFFFF0u, 100, 0xFFFFFFFFu, false},
      {"across the wrap, exactly the time", 0xFFFFFFF0u, 100, 0x54u, false},
      {"across the wrap, one ms more", 0xFFFFFFF0u, 100, 0x55u, true},
      {"zero time from the counter's last tick", 0xFFFFFFFFu, 0, 0, true},
  };
  GameState = gsNoFight;
  for (const StepCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    F1->SetState(BasicPos);
    F1->Phase->Positions[0].Time = C.Time;
    F1->SetPos(0);
    F1->StepTick = C.StepTick;
    Clock.Set(C.Now);
    F1->Update();
    EXPECT_EQ(F1->PosIndex, C.Steps ? 1 : 0);
    EXPECT_EQ(F1->PosChanged, C.Steps);
    EXPECT_FALSE(F1->PhaseDone);
    EXPECT_EQ(F1->StepTick, C.Steps ? C.Now : C.StepTick);
  }
}

TEST_F(FighterStatesTest, LateFrameAdvancesOnePositionAndTheNextWaitsItsFullTime) {
  GameState = gsNoFight;
  // After 350 ms three position times have passed, yet the pose moves by one. The next step is
  // counted from the late frame, so 100 ms more is not enough and 101 ms is.
  Frame(3 * PoseTime + 50);
  EXPECT_EQ(F1->PosIndex, 1);
  EXPECT_EQ(F1->StepTick, Clock.Now());
  Frame(PoseTime);
  EXPECT_EQ(F1->PosIndex, 1);
  EXPECT_FALSE(F1->PosChanged);
  Frame(1);
  EXPECT_EQ(F1->PosIndex, 2);
}

TEST_F(FighterStatesTest, StepFromTheLastPositionWrapsAndSetsBothFlags) {
  GameState = gsNoFight;
  // Position 2 is the last of BasicPos's three, so the step goes back to 0 and reports the end of
  // the phase along with the change.
  Enter(F1, BasicPos, 2);
  Frame(1);
  EXPECT_EQ(F1->PosIndex, 0);
  EXPECT_TRUE(F1->PosChanged);
  EXPECT_TRUE(F1->PhaseDone);
  Frame(1);  // both flags last one frame
  EXPECT_FALSE(F1->PosChanged);
  EXPECT_FALSE(F1->PhaseDone);
}

TEST_F(FighterStatesTest, PoseIsTimedByTheLibraryNotTheWorkingCopy) {
  GameState = gsNoFight;
  // Phase points into the library. Raising the time to 500 holds the pose at 101 ms, and lowering
  // it to 10 lets it go one millisecond later.
  F1->Phase->Positions[0].Time = 500;  // the working copy still says 100
  Frame(PoseTime + 1);
  EXPECT_EQ(F1->PosIndex, 0);
  F1->Phase->Positions[0].Time = 10;
  Frame(1);
  EXPECT_EQ(F1->PosIndex, 1);
}

// The step tick belongs to the figure and survives a change of phase. The punch begins at 10250
// with a tick of 10000, so its 20 ms are already spent and the frame at 10251 moves on.
TEST_F(FighterStatesTest, AttackStartedLateInAPositionLeavesItsFirstPoseAtTheNextFrame) {
  PhaseLib->Find("BasicPos")->Positions[0].Time = 1000;
  PhaseLib->Find("PunchLeft")->Positions[0].Time = 20;
  F1->SetState(BasicPos);
  Clock.Advance(250);
  Hold({kiPunchLeft});
  Frame(0);
  ASSERT_EQ(F1->State, PunchLeft);
  EXPECT_EQ(F1->StepTick, 10000u);  // choosing the phase kept the step tick
  Frame(1);
  EXPECT_EQ(F1->PosIndex, 1);
}

// ---- Key latches ----

TEST_F(FighterStatesTest, LatchIsReleasedOnlyOnceItsKeyIsSeenUp) {
  // Pairs each latch with the key whose release clears it. The computer player is run too, since
  // the release looks at the key table whoever controls the figure.
  const struct {
    uint32_t Latch;
    int32_t Key;
  } Pairs[] = {{lkPunch, kiPunchLeft}, {lkPunchUp, kiPunchLeftUp}, {lkCick, kiCickLeft},
               {lkCickUp, kiCickLeftUp}, {lkJump, kiJump}};
  GameState = gsNoFight;  // the release runs in every game state
  for (bool Computer : {false, true}) {
    F1->Computer = Computer;
    F1->Skill = 9;  // a computer player that presses nothing
    for (const auto& P : Pairs) {
      SCOPED_TRACE(testing::Message() << "latch " << P.Latch << " computer " << Computer);
      F1->KeyFlags = HumanLatches | lkLimb1;
      Hold({kiPunchLeft, kiPunchLeftUp, kiCickLeft, kiCickLeftUp, kiJump});
      Frame();
      EXPECT_EQ(F1->KeyFlags, HumanLatches | lkLimb1) << "held keys keep their latches";
      Player1Keys[P.Key].Pressed = false;
      Frame();
      // Only the latch of the key let go; the limb latches are not the keys'.
      EXPECT_EQ(F1->KeyFlags, (HumanLatches & ~P.Latch) | lkLimb1);
    }
  }
}

// The latch set by the first punch outlives the phase, so the held key starts nothing in BasicPos.
// One frame with the key up clears it, and the next press punches again.
TEST_F(FighterStatesTest, HeldPunchKeyStartsOnePunchUntilAnUpdateSeesItUp) {
  Hold({kiPunchLeft});
  Frame();
  ASSERT_EQ(F1->State, PunchLeft);
  EXPECT_TRUE(F1->IsPressed(lkPunch));
  RunToPhaseEnd(F1);
  ASSERT_EQ(F1->State, BasicPos);
  // Released and pressed again between two frames: never seen up.
  Frame();
  EXPECT_EQ(F1->State, BasicPos);
  Hold({});
  Frame();
  EXPECT_FALSE(F1->IsPressed(lkPunch));
  Hold({kiPunchLeft});
  Frame();
  EXPECT_EQ(F1->State, PunchLeft);
}

// ---- BasicPos: the order of its tests ----

struct BasicCase {
  // Latches lists exactly the latches that may be set after the frame. A key that lost to an
  // earlier test must not be latched, or it could not act later while still held.
  const char* Name;
  std::initializer_list<int32_t> Keys;
  uint8_t State;
  uint32_t Latches;
  const char* Clip;  // nullptr: none
};

TEST_F(FighterStatesTest, BasicPosActsOnTheFirstKeyTestThatHolds) {
  // Player 1 faces -1 (screen-right): "Move right" is its forward walk.
  const BasicCase Cases[] = {
      {"nothing", {}, BasicPos, 0, nullptr},
      {"crouch before punch", {kiCrouch, kiPunchLeft}, Crouch, 0, nullptr},
      {"punch before punch up", {kiPunchLeft, kiPunchLeftUp}, PunchLeft, lkPunch, "1:cick2"},
      {"punch up", {kiPunchLeftUp, kiBlock}, Punch_LeftUp, lkPunchUp, "1:cick2"},
      {"block before kicks", {kiBlock, kiCickLeft, kiJump}, BlockTop, 0, nullptr},
      {"jump kick before walk", {kiJump, kiCickLeft, kiMoveLeft}, JumpCick, lkJump | lkCick,
       "1:jump"},
      {"jump kick latches both kicks",
       {kiJump, kiCickLeft, kiCickLeftUp},
       JumpCick,
       lkJump | lkCick | lkCickUp,
       "1:jump"},
      {"jump high kick", {kiJump, kiCickLeftUp}, JumpCick, lkJump | lkCickUp, "1:jump"},
      {"kick before kick up", {kiCickLeft, kiCickLeftUp}, Cick, lkCick, "1:cick2"},
      {"kick up", {kiCickLeftUp, kiMoveLeft}, CickUp, lkCickUp, "1:cick2"},
      {"screen-left is backward", {kiMoveLeft, kiJump}, MoveRight, 0, nullptr},
      {"screen-right is forward", {kiMoveRight}, MoveLeft, 0, nullptr},
      {"both walk keys cancel", {kiMoveLeft, kiMoveRight}, BasicPos, 0, nullptr},
      {"jump", {kiJump}, JumpUp, lkJump, "1:jump"},
      {"jump and crouch cancel", {kiJump, kiCrouch}, BasicPos, 0, nullptr},
  };
  for (const BasicCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case starts from BasicPos with no latches, as those left by the case before would
    // silence its keys. One frame of 1 ms per case is too short for a pose step.
    F1->KeyFlags = 0;
    F1->SetState(BasicPos);
    Clips.clear();
    Hold(C.Keys);
    Frame();
    EXPECT_EQ(F1->State, C.State);
    EXPECT_EQ(F1->KeyFlags & HumanLatches, C.Latches);
    if (C.Clip == nullptr)
      EXPECT_TRUE(Clips.empty());
    else
      EXPECT_EQ(Clips, std::vector<std::string>{C.Clip});
  }
}

TEST_F(FighterStatesTest, JumpKickStartedWithAWalkKeyStaysAJumpKick) {
  Hold({kiJump, kiCickLeft, kiMoveRight});
  Frame();
  ASSERT_EQ(F1->State, JumpCick);
  // Eight steps lead from position 0 to 8, the last of JumpCick, without ending the phase. The
  // walk key held all along must not change the state on the way.
  for (int32_t I = 0; I < 8; ++I) {
    Frame(PoseTime + 1);
    EXPECT_EQ(F1->State, JumpCick);
  }
}

// A turn needs the opponent's offset to have the same sign as Facing, because facing -1 looks
// toward larger x. At offset 0 neither side is behind, so the figure does not flip back and forth.
TEST_F(FighterStatesTest, BasicPosTurnsOnlyWhenTheOpponentsCentreIsBehindItsOrigin) {
  const struct {
    int32_t Facing;
    int32_t OpponentOffset;
    bool Turns;
  } Cases[] = {{-1, 0, false}, {-1, -1, true}, {-1, 1, false},
               {1, 0, false},  {1, 1, true},   {1, -1, false}};
  GameState = gsNoFight;  // no key is asked
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "facing " << C.Facing << " offset " << C.OpponentOffset);
    F1->SetState(BasicPos);
    F1->Facing = C.Facing;
    F2->X = F1->X + C.OpponentOffset;
    Frame();
    EXPECT_EQ(F1->State, C.Turns ? TurnRight : BasicPos);
  }
}

// Bodies ten units ahead of their origins: player 1 at 150 has its centre 10
// pixels ahead, and so has player 2, which faces the other way. Each case is
// decided differently by the own centre or by the opponent's origin.
TEST_F(FighterStatesTest, BasicPosTurnMeasuresTheOpponentsCentreFromTheOwnOrigin) {
  SetEveryBodyX(-10);
  const struct {
    int32_t Facing;
    int32_t OpponentX;
    bool Turns;
  } Cases[] = {{-1, 165, false}, {-1, 159, true}, {1, 135, false}, {1, 141, true}};
  GameState = gsNoFight;
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "facing " << C.Facing << ", opponent at " << C.OpponentX);
    F1->SetState(BasicPos);
    F1->X = 150;
    F1->Facing = C.Facing;
    F2->Facing = -C.Facing;
    F2->X = C.OpponentX;
    F2->SetState(BasicPos);  // its working copy from the shifted library
    Frame();
    EXPECT_EQ(F1->State, C.Turns ? TurnRight : BasicPos);
  }
}

TEST_F(FighterStatesTest, BasicPosTurnComesBeforeTheKeysDuringAFight) {
  Hold({kiPunchLeft});
  F2->X = 100;  // behind player 1
  Frame();
  EXPECT_EQ(F1->State, TurnRight);
  EXPECT_TRUE(Clips.empty());
  EXPECT_EQ(F1->KeyFlags & lkPunch, 0u);
}

// The opponent at 100 is behind a figure at 150 that faces screen-right. Facing changes only when
// the turn's phase ends, so the poses in between are still drawn from the old side.
TEST_F(FighterStatesTest, TurnFlipsFacingAtItsPhaseEnd) {
  F2->X = 100;
  Frame();
  ASSERT_EQ(F1->State, TurnRight);
  Frame(PoseTime + 1);
  EXPECT_EQ(F1->Facing, -1);
  RunToPhaseEnd(F1);
  EXPECT_EQ(F1->State, BasicPos);
  EXPECT_EQ(F1->Facing, 1);
}

// ---- Walks ----

TEST_F(FighterStatesTest, ForwardWalkMoves24PerCycleAndEitherWalkKeyKeepsItGoing) {
  // Each finished cycle adds 24, so x goes 150, 174, 198, 222. The last cycle is completed
  // although no key is down any more.
  Hold({kiMoveRight});
  Frame();
  ASSERT_EQ(F1->State, MoveLeft);
  RunToPhaseEnd(F1);
  EXPECT_EQ(F1->X, 174);
  EXPECT_EQ(F1->State, MoveLeft);
  Hold({kiMoveLeft});  // switched without a frame with neither
  RunToPhaseEnd(F1);
  EXPECT_EQ(F1->X, 198);
  EXPECT_EQ(F1->State, MoveLeft);
  Hold({});
  Frame(1);
  EXPECT_EQ(F1->State, MoveLeft) << "a walk stops only at its phase end";
  RunToPhaseEnd(F1);
  EXPECT_EQ(F1->X, 222);
  EXPECT_EQ(F1->State, BasicPos);
}

TEST_F(FighterStatesTest, ForwardWalkKeepsTheCentres40PixelsApart) {
  // Player 1 faces screen-right, so its front is toward larger x.
  const struct {
    // An opponent at +30 stands at 180, so player 1 goes back to 180 - 40 = 140. At +40 the
    // distance is already enough, and at 0 or behind the push-out does not apply.
    int32_t Offset;
    int32_t ExpectedX;
  } Cases[] = {{30, 140}, {39, 149}, {40, 150}, {60, 150}, {0, 150}, {-30, 150}};
  Hold({kiMoveRight});
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "opponent at +" << C.Offset);
    F1->X = 150;
    Enter(F1, MoveLeft);
    // Undoes the spent time that Enter set, so no pose step takes place and the change of x comes
    // from the push-out alone.
    F1->StepTick = Clock.Now();
    F2->X = 150 + C.Offset;
    Frame();
    EXPECT_EQ(F1->X, C.ExpectedX);
  }
}

// With the bodies ten units ahead, centres and origins are ten pixels apart
// at either facing; the opponent faces the walker.
TEST_F(FighterStatesTest, ForwardWalkPushOutMeasuresBodyCentresAtBothFacings) {
  SetEveryBodyX(-10);
  const struct {
    int32_t Facing;
    int32_t X;
    int32_t OpponentX;
    int32_t ExpectedX;
  } Cases[] = {{-1, 150, 200, 140}, {-1, 150, 210, 150}, {-1, 150, 175, 115},
               {1, 300, 245, 305},  {1, 300, 240, 300},  {1, 300, 275, 335}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "facing " << C.Facing << ", opponent at " << C.OpponentX);
    F1->Facing = C.Facing;
    F2->Facing = -C.Facing;
    F1->X = C.X;
    F2->X = C.OpponentX;
    F2->SetState(BasicPos);  // its working copy from the shifted library
    Enter(F1, MoveLeft);
    F1->StepTick = Clock.Now();
    Frame();
    EXPECT_EQ(F1->X, C.ExpectedX);
  }
}

TEST_F(FighterStatesTest, ForwardWalkStoppingAtItsPhaseEndStillPushesOut) {
  F2->X = 200;
  Enter(F1, MoveLeft, 2);
  Hold({});
  Frame();
  EXPECT_EQ(F1->State, BasicPos);
  // 24 forward to 174, then pushed back to 40 from the opponent's centre.
  EXPECT_EQ(F1->X, 160);
}

// The frame steps to position 1, then the attack key ends the walk there. The origin takes over
// the body's place, 150 + 10 = 160 or 150 - 10 = 140, so the body does not jump when BasicPos is
// drawn.
TEST_F(FighterStatesTest, WalkCutShortByAnAttackKeySnapsToTheBodyCentre) {
  SetBodyX("MoveLeft", 1, -10);  // the body ten pixels ahead of the origin
  SetBodyX("MoveRight", 1, 10);  // and ten behind
  for (uint8_t Walk : {MoveLeft, MoveRight}) {
    SCOPED_TRACE(StatePhaseNames[Walk]);
    F1->X = 150;
    F1->KeyFlags = 0;
    Enter(F1, Walk, 0);
    Hold({kiPunchLeft, kiMoveRight});
    Frame();
    EXPECT_EQ(F1->State, BasicPos);
    EXPECT_EQ(F1->X, Walk == MoveLeft ? 160 : 140);
    EXPECT_EQ(F1->KeyFlags & lkPunch, 0u) << "the punch starts only from BasicPos";
    Frame();
    EXPECT_EQ(F1->State, PunchLeft);
  }
}

// A jump out of a walk keeps the origin although the body is 10 pixels ahead. The whole distance
// arrives by the phase end: 150 + 197 = 347.
TEST_F(FighterStatesTest, JumpFromAForwardWalkCarriesTheFigure197Forward) {
  SetBodyX("MoveLeft", 1, -10);
  Enter(F1, MoveLeft, 0);
  Hold({kiMoveRight, kiJump});
  Frame();
  ASSERT_EQ(F1->State, JumpForward);
  EXPECT_EQ(F1->X, 150) << "not snapped";
  EXPECT_EQ(Clips, std::vector<std::string>{"1:move"});
  Hold({});
  RunToPhaseEnd(F1);
  EXPECT_EQ(F1->State, BasicPos);
  EXPECT_EQ(F1->X, 347);
}

// The jump is tested before the attack keys, so the punch is neither started nor latched. The
// figure lands 102 back at 198, and the punch key, still down, acts in the next frame.
TEST_F(FighterStatesTest, JumpFromABackwardWalkIgnoresAPunchPressedWithIt) {
  F1->X = 300;
  Enter(F1, MoveRight, 0);
  F1->StepTick = Clock.Now();
  Hold({kiMoveLeft, kiJump, kiPunchLeft});
  Frame();
  ASSERT_EQ(F1->State, JumpBackward);
  EXPECT_FALSE(F1->IsPressed(lkPunch));
  EXPECT_EQ(Clips, std::vector<std::string>{"1:move"});
  RunToPhaseEnd(F1);
  EXPECT_EQ(F1->State, BasicPos);
  EXPECT_EQ(F1->X, 198);
  Frame();
  EXPECT_EQ(F1->State, PunchLeft);
}

// BasicPos is entered in the same frame that ends the walk, and x becomes 118. A push-out from the
// opponent at 160 would have placed it elsewhere.
TEST_F(FighterStatesTest, BackwardWalkEndReanchorsOnBasicPosAndHasNoPushOut) {
  SetBodyX("BasicPos", 2, 8);  // BasicPos's last position carries the body back
  F2->X = 160;                 // close in front: the backward walk has no push-out
  F2->Facing = 1;
  Enter(F1, MoveRight, 2);
  Frame();
  ASSERT_EQ(F1->State, BasicPos);
  // 24 backward, then the 8 of BasicPos measured from its position 0.
  EXPECT_EQ(F1->X, 150 - 24 - 8);
}

// ---- Jumps, crouch and block ----

TEST_F(FighterStatesTest, KickDuringAJumpUpToPosition4TurnsItIntoAJumpKick) {
  for (int32_t Key : {kiCickLeft, kiCickLeftUp})
    for (int32_t At : {4, 5}) {
      SCOPED_TRACE(testing::Message() << "key " << Key << ", position " << At);
      F1->KeyFlags = 0;
      Clips.clear();
      F1->SetState(JumpUp);
      F1->SetPos(At);
      F1->StepTick = Clock.Now() - 50;
      Hold({Key});
      Frame();
      if (At == 4) {
        EXPECT_EQ(F1->State, JumpCick);
        EXPECT_EQ(F1->PosIndex, 4);
        EXPECT_EQ(F1->StepTick, Clock.Now()) << "the position's time starts afresh";
      } else {
        EXPECT_EQ(F1->State, JumpUp);
        EXPECT_EQ(F1->StepTick, Clock.Now() - 51);
      }
      EXPECT_EQ(F1->KeyFlags & HumanLatches, 0u);
      EXPECT_TRUE(Clips.empty());
    }
}

// The step from position 8 wraps to 0, which is within the range where a kick turns the jump. The
// phase end has to win, or the figure would start a jump kick instead of landing.
TEST_F(FighterStatesTest, JumpUpEndingInTheFrameOfAKickLands) {
  Enter(F1, JumpUp, 8);
  Hold({kiCickLeft});
  Frame();
  EXPECT_EQ(F1->State, BasicPos);
}

TEST_F(FighterStatesTest, CrouchKickWaitsUntilCurrentTickPassesCrouchKickTime) {
  const struct {
    uint32_t KickTime;
    bool Starts;
  } Cases[] = {{0, true}, {10000, true}, {10001, false}, {10301, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "CrouchKickTime " << C.KickTime);
    Clock.Set(10000);
    F1->KeyFlags = 0;
    F1->SetState(Crouching);
    F1->StepTick = Clock.Now();
    F1->CrouchKickTime = C.KickTime;
    Hold({kiCrouch, kiCickLeftUp});
    Frame();  // CurrentTick 10001
    EXPECT_EQ(F1->State, C.Starts ? CickCrouch : Crouching);
    EXPECT_EQ(F1->KeyFlags & HumanLatches, C.Starts ? lkCickUp : 0u);
  }
}

TEST_F(FighterStatesTest, CrouchKickEndSetsA300MsPause) {
  F1->SetState(Crouching);
  Hold({kiCrouch, kiCickLeft});
  Frame();
  ASSERT_EQ(F1->State, CickCrouch);
  RunToPhaseEnd(F1);
  EXPECT_EQ(F1->State, Crouching);
  EXPECT_EQ(F1->CrouchKickTime, CurrentTick + 300);
  // Uses the other kick key, whose latch is free, so the pause alone holds the kick back. After
  // 300 ms the tick equals CrouchKickTime, and one more millisecond starts it.
  Hold({kiCrouch, kiCickLeftUp});
  Frame(300);
  EXPECT_EQ(F1->State, Crouching);
  Frame(1);
  EXPECT_EQ(F1->State, CickCrouch);
}

// Kicks ending away from the wrap, before it with the pause spanning it, at
// the counter's last tick and at 0: the pause is the same 300 ms in each.
TEST_F(FighterStatesTest, CrouchKickPauseLastsTheSameAcrossTheTickWrap) {
  const uint32_t Ends[] = {10000, 0xFFFFFFFFu - 399, 0xFFFFFFFFu - 149, 0xFFFFFFFFu, 0};
  const struct {
    uint32_t Wait;
    bool Starts;
  } Waits[] = {{1, false}, {300, false}, {301, true}, {5000, true}};
  for (uint32_t End : Ends)
    for (const auto& W : Waits) {
      SCOPED_TRACE(testing::Message() << "kick ends at " << End << ", next " << W.Wait << " ms later");
      Clock.Set(End - 1);
      F1->KeyFlags = 0;
      Enter(F1, CickCrouch, 2);
      Hold({kiCrouch});
      Frame(1);
      ASSERT_EQ(F1->State, Crouching);
      ASSERT_EQ(F1->CrouchKickTime, End + 300);
      Hold({kiCrouch, kiCickLeft});
      Frame(W.Wait);
      EXPECT_EQ(F1->State, W.Starts ? CickCrouch : Crouching);
    }
}

TEST_F(FighterStatesTest, NewFigureCrouchKicksAtOnceWhateverTheTickItIsMadeAt) {
  for (uint32_t Made : {0u, 1u, 300u, 10000u, 0xFFFFFFFFu - 300, 0xFFFFFFFFu}) {
    SCOPED_TRACE(testing::Message() << "made at " << Made);
    Clock.Set(Made);
    delete Fighter1;
    Fighter1 = F1 = new TFighter(1, 150, GroundY, -1);
    F1->SetState(Crouching);
    Hold({kiCrouch, kiCickLeft});
    Frame(0);
    EXPECT_EQ(F1->State, CickCrouch);
  }
}

// Frames of 10 ms from a figure made at Start, with a punch on the way: the
// states and positions shown frame by frame do not depend on where the tick
// counter stands.
TEST_F(FighterStatesTest, PosesStepAcrossTheTickWrapAsAwayFromIt) {
  const auto Trace = [&](uint32_t Start) {
    Clock.Set(Start);
    F1->KeyFlags = 0;
    F1->SetState(BasicPos);
    F1->StepTick = Start;
    std::string T;
    for (int32_t I = 0; I < 200; ++I) {
      if (I == 30) Hold({kiPunchLeft});
      if (I == 31) Hold({});
      Frame(10);
      T += std::string(StatePhaseNames[F1->State]) + std::to_string(F1->PosIndex) + " ";
    }
    return T;
  };
  const std::string Away = Trace(10000);
  ASSERT_NE(Away.find("PunchLeft2"), std::string::npos);
  for (uint32_t Start : {0xFFFFFFFFu - 99, 0xFFFFFFFFu - 459, 0xFFFFFFFFu - 1999, 0xFFFFFFFFu}) {
    EXPECT_EQ(Trace(Start), Away) << "made at " << Start;
  }
}

// The frame's CurrentTick, not a fresh reading of the counter, both for the
// test and for the pause written at the end of a crouch kick.
TEST_F(FighterStatesTest, CrouchKickPauseGoesByTheFramesTick) {
  const struct {
    uint32_t Counter;
    uint32_t Frame;
    bool Starts;
  } Cases[] = {{20000, 10200, false}, {10100, 10400, true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "counter " << C.Counter << ", frame " << C.Frame);
    Clock.Set(C.Counter);
    CurrentTick = C.Frame;
    F1->KeyFlags = 0;
    F1->SetState(Crouching);
    F1->StepTick = Clock.Now();
    F1->CrouchKickTime = 10300;  // a pause from 10000
    Hold({kiCrouch, kiCickLeft});
    F1->Update();
    EXPECT_EQ(F1->State, C.Starts ? CickCrouch : Crouching);
  }
  Clock.Set(20000);
  CurrentTick = 15000;
  Enter(F1, CickCrouch, 2);
  F1->StepTick -= 1;
  Hold({kiCrouch});
  F1->Update();
  ASSERT_EQ(F1->State, Crouching);
  EXPECT_EQ(F1->CrouchKickTime, 15300u);
}

TEST_F(FighterStatesTest, HoldingStatesLetGoWhenTheirKeyIsUp) {
  const struct {
    uint8_t From;
    std::initializer_list<int32_t> Keys;
    uint8_t To;
  } Cases[] = {
      {Crouching, {kiCrouch}, Crouching}, {Crouching, {}, Rise}, {Crouching, {kiBlock}, Rise},
      {Crouching, {kiCrouch, kiBlock}, BlockDown}, {BlockDown, {kiBlock}, BlockDown},
      {BlockDown, {kiCrouch}, Crouching}, {BlockingTop, {kiBlock}, BlockingTop},
      {BlockingTop, {}, BasicPos},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << StatePhaseNames[C.From] << " -> " << StatePhaseNames[C.To]);
    F1->SetState(C.From);
    F1->StepTick = Clock.Now();
    Hold(C.Keys);
    Frame();
    EXPECT_EQ(F1->State, C.To);
  }
}

TEST_F(FighterStatesTest, PhaseEndTransitions) {
  const struct {
    uint8_t From;
    uint8_t To;
  } Cases[] = {{Crouch, Crouching},        {Rise, BasicPos},         {PunchLeft, BasicPos},
               {Punch_LeftUp, BasicPos},   {Cick, BasicPos},         {CickUp, BasicPos},
               {JumpCick, BasicPos},       {JumpUp, BasicPos},       {BlockTop, BlockingTop},
               {CickCrouch, Crouching},    {PunchHeadDamage, BasicPos}, {PunchBodyDamage, BasicPos},
               {CickHeadDamage, BasicPos}, {CickBodyDrop1, Rise},    {WinnerPhaseEnd, WinnerPhaseEnd},
               {LooserLie, LooserLie}};
  Hold({kiCrouch, kiBlock});  // held, so Crouching and BlockingTop stay
  for (const auto& C : Cases) {
    SCOPED_TRACE(StatePhaseNames[C.From]);
    // Entering the last position makes the next frame the one that ends the phase. PhaseDone still
    // reads true afterwards, although the handler has already changed the state.
    Enter(F1, C.From, PhaseLib->Find(StatePhaseNames[C.From])->Number - 1);
    Frame();
    EXPECT_TRUE(F1->PhaseDone);
    EXPECT_EQ(F1->State, C.To);
  }
}

// ---- Hit checks ----

struct HitCase {
  // One limb is put on one target at one position, and Damage 0 means that this limb, target or
  // position must not count.
  const char* Name;
  uint8_t State;
  int32_t Limb;     // point index
  bool Head;        // else the body
  int32_t At;       // position that holds the limb on the target
  int32_t Damage;   // health the opponent loses
};

TEST_F(FighterStatesTest, AttacksTestTheirLimbsOnPositionChanges) {
  const HitCase Cases[] = {
      {"punch, left hand to head", PunchLeft, ptLHand, true, 1, 7},
      {"punch, right hand to head", PunchLeft, ptRHand, true, 1, 7},
      {"punch, left hand to body", PunchLeft, ptLHand, false, 2, 5},
      {"punch, right hand to body", PunchLeft, ptRHand, false, 1, 5},
      {"punch up to head", Punch_LeftUp, ptLHand, true, 1, 4},
      {"punch up to body", Punch_LeftUp, ptRHand, false, 2, 3},
      {"kick to head", Cick, ptLFoot, true, 1, 7},
      {"kick to body", Cick, ptRFoot, false, 2, 5},
      {"high kick off its position 3", CickUp, ptLFoot, true, 2, 0},
      {"high kick after its position 3", CickUp, ptLFoot, true, 4, 0},
      {"high kick to body off its position 3", CickUp, ptRFoot, false, 1, 0},
      {"high kick on its position 3", CickUp, ptLFoot, true, 3, 7},
      {"high kick to body on position 3", CickUp, ptRFoot, false, 3, 5},
      {"crouch kick to body", CickCrouch, ptLFoot, false, 1, 7},
      {"crouch kick has no head test", CickCrouch, ptRFoot, true, 1, 0},
      {"jump kick to head", JumpCick, ptRFoot, true, 5, 10},
      {"jump kick to body", JumpCick, ptLFoot, false, 1, 7},
      {"hands do not kick", Cick, ptLHand, true, 1, 0},
      {"feet do not punch", PunchLeft, ptLFoot, true, 1, 0},
  };
  F1->X = 250;
  F2->X = 300;  // its head at (300, 100), its body from (300, 150) to (300, 200)
  for (const HitCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    PPhase P = PhaseLib->Find(StatePhaseNames[C.State]);
    const TPoint Saved = P->Positions[static_cast<size_t>(C.At)].Points[C.Limb];
    P->Positions[static_cast<size_t>(C.At)].Points[C.Limb] =
        C.Head ? AttackerPoint(300, 100) : AttackerPoint(300, 175);
    F2->Health = 100;
    F2->SetState(BasicPos);
    Enter(F1, C.State, 0);
    for (int32_t I = 0; I < C.At; ++I) Frame(PoseTime + 1);
    EXPECT_EQ(F1->PosIndex, C.At);
    EXPECT_EQ(100 - F2->Health, C.Damage);
    P->Positions[static_cast<size_t>(C.At)].Points[C.Limb] = Saved;
  }
}

// The hand touches the head in position 0 only. Starting the punch is not a position change, so
// nothing is tested until the step from 2 back to 0, which takes 7 and leaves 93.
TEST_F(FighterStatesTest, AttackTestsItsFirstPoseOnlyWhenItsPhaseWraps) {
  F1->X = 250;
  F2->X = 300;
  PhaseLib->Find("PunchLeft")->Positions[0].Points[ptLHand] = AttackerPoint(300, 100);
  Hold({kiPunchLeft});
  Frame();
  ASSERT_EQ(F1->State, PunchLeft);
  EXPECT_EQ(F2->Health, 100) << "entering a phase tests nothing";
  RunToPhaseEnd(F1);
  EXPECT_EQ(F2->Health, 93);
  EXPECT_EQ(F1->State, BasicPos);
}

TEST_F(FighterStatesTest, EachLimbHitsOncePerAttack) {
  F1->X = 250;
  F2->X = 300;
  PPhase P = PhaseLib->Find("Cick");
  // The foot is on the head in all three positions, and every step of the phase tests it. Three
  // counted hits on the block would leave 97, so 99 shows that one was taken.
  for (TPhasePosition& Pos : P->Positions) Pos.Points[ptLFoot] = AttackerPoint(300, 100);
  F2->SetState(BlockingTop);  // a block takes 1 point and keeps the defender in place
  Enter(F1, Cick, 0);
  RunToPhaseEnd(F1);
  EXPECT_EQ(F2->Health, 99);
}

// ---- Hit reactions ----

TEST_F(FighterStatesTest, KickReactionsCarryTheirKnockBackIntoTheOrigin) {
  const struct {
    uint8_t State;
    int32_t Shift;
    uint8_t Next;
  } Cases[] = {{CickHeadDamage, -20, BasicPos},
               {CickBodyDrop1, -20, Rise},
               {PunchHeadDamage, 0, BasicPos},
               {PunchBodyDamage, 0, BasicPos}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(StatePhaseNames[C.State]);
    PPhase P = PhaseLib->Find(StatePhaseNames[C.State]);
    // Position 0 stays upright, so the shift has to be taken from the last position before the
    // wrap. Facing -1 turns 20 units behind into x - 20. The punch reactions leave the origin
    // alone.
    SetBodyX(P->Name, P->Number - 1, 20);  // the body ends 20 units behind
    F1->X = 150;
    Enter(F1, C.State, P->Number - 1);
    Frame();
    EXPECT_EQ(F1->State, C.Next);
    EXPECT_EQ(F1->X, 150 + C.Shift);
  }
}

TEST_F(FighterStatesTest, KnockDownSoundsDropOnEnteringPosition6) {
  for (int32_t From = 0; From < 8; ++From) {
    SCOPED_TRACE(testing::Message() << "from position " << From);
    Clips.clear();
    Enter(F1, CickBodyDrop1, From);
    Frame();
    if (From == 5)
      EXPECT_EQ(Clips, std::vector<std::string>{"1:drop"});
    else
      EXPECT_TRUE(Clips.empty());
  }
  Enter(F1, CickBodyDrop1, 5);
  Frame();
  Clips.clear();
  Frame();  // still at position 6
  EXPECT_EQ(F1->PosIndex, 6);
  EXPECT_TRUE(Clips.empty()) << "only the step into position 6 sounds";
}

// ---- Arena clamp and unknown states ----

TEST_F(FighterStatesTest, ArenaClampKeepsTheBoundsInside) {
  const struct {
    int32_t X;
    int32_t Expected;
  } Cases[] = {{5, 11}, {11, 11}, {595, 589}, {589, 589}, {-100, 11}, {700, 589}};
  GameState = gsNoFight;
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "X " << C.X);
    F1->SetState(BasicPos);
    F1->StepTick = Clock.Now();
    F1->X = C.X;
    F2->X = C.X;  // no turn
    Frame();
    EXPECT_EQ(F1->X, C.Expected);
  }
}

// The walks' last step carries the figure past the edge; the clamp, after the
// handler, takes it back in the same frame.
TEST_F(FighterStatesTest, ArenaClampRunsAfterTheStateHandler) {
  const struct {
    uint8_t Walk;
    int32_t X;
    int32_t Expected;
  } Cases[] = {{MoveRight, 20, 11}, {MoveLeft, 580, 589}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(StatePhaseNames[C.Walk]);
    F1->X = C.X;
    F2->X = 300;
    F2->Facing = C.X < 300 ? 1 : -1;
    Enter(F1, C.Walk, 2);
    Frame();
    EXPECT_EQ(F1->State, BasicPos);
    EXPECT_EQ(F1->X, C.Expected);
  }
}

TEST_F(FighterStatesTest, UnknownStateRunsNoHandlerButStepsAndClamps) {
  Hold({kiPunchLeft});
  // Written directly instead of through SetState, so the figure keeps BasicPos's phase. Stepping
  // and clamping lie outside the state handlers and must go on, while the punch key finds no
  // handler and takes no latch.
  F1->State = 27;
  F1->X = 5;
  F1->StepTick = Clock.Now() - PoseTime;
  EXPECT_NO_THROW(Frame());
  EXPECT_EQ(F1->State, 27);
  EXPECT_TRUE(F1->PosChanged);
  EXPECT_EQ(F1->X, 11);
  EXPECT_EQ(F1->KeyFlags & lkPunch, 0u);
}

// Think has to run before the state handler within one Update. Otherwise the walk key it presses
// would act one frame late and the state would still be BasicPos.
TEST_F(FighterStatesTest, ComputerKeysPressedByThinkAreSeenInTheSameFrame) {
  F1->Computer = true;
  F1->Skill = 3;
  F1->X = 100;
  F2->X = 500;  // far: the approach walks and jumps forward
  Frame();
  EXPECT_EQ(F1->State, MoveLeft);
}

// ---- The end of a fight ----

TEST_F(FighterStatesTest, BeatenFigureRisesFromACrouchBeforeItDrops) {
  GameState = gsDecided;
  F1->Health = 0;
  Hold({kiCrouch});  // keys no longer act
  F1->SetState(Crouching);
  // Records a state only when it changes, so the result is the order of states whatever number of
  // frames each one takes. The loop is bounded in case LooserDrop is not reached.
  std::vector<uint8_t> Seen{F1->State};
  for (int32_t I = 0; I < 20 && F1->State != LooserDrop; ++I) {
    Frame(PoseTime + 1);
    if (F1->State != Seen.back()) Seen.push_back(F1->State);
  }
  EXPECT_EQ(Seen, (std::vector<uint8_t>{Crouching, Rise, BasicPos, LooserDrop}));
}

TEST_F(FighterStatesTest, FightEndsWithTheLoserLyingAndTheWinnerEndingTheFight) {
  GameState = gsDecided;
  F2->Health = 0;
  // Both figures must be updated, because one has to fall and lie down while the other brings the
  // fight to its end. The limit of 40 frames keeps a failure from hanging the test.
  for (int32_t I = 0; I < 40 && GameState != gsNoFight; ++I) BothFrame(PoseTime + 1);
  EXPECT_EQ(GameState, gsNoFight);
  EXPECT_EQ(F1->State, WinnerPhaseEnd);
  EXPECT_EQ(F2->State, LooserLie);
  EXPECT_NE(std::find(Clips.begin(), Clips.end(), "2:drop"), Clips.end());
  // Both end states hold until the next fight.
  BothFrame(PoseTime + 1);
  EXPECT_EQ(F1->State, WinnerPhaseEnd);
  EXPECT_EQ(F2->State, LooserLie);
}

TEST_F(FighterStatesTest, WithBothBeatenTheFirstFallToEndLiesDown) {
  // With both at health 0 the roles depend on who finishes falling first. In the same frame that
  // is player 1, who is updated first, while a figure that must still rise comes later and ends as
  // the winner.
  const struct {
    const char* Name;
    uint8_t F1Start;
    uint8_t F2Start;
    uint8_t F1End;
    uint8_t F2End;
  } Cases[] = {
      {"same frame: player 1 lies", BasicPos, BasicPos, LooserLie, WinnerPhaseEnd},
      {"player 1 still rising", Rise, BasicPos, WinnerPhaseEnd, LooserLie},
      {"player 2 still rising", BasicPos, Rise, LooserLie, WinnerPhaseEnd},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The round before ended in gsNoFight, so the state is set back here, or the loop below would
    // not run at all.
    GameState = gsDecided;
    F1->Health = 0;
    F2->Health = 0;
    F1->SetState(C.F1Start);
    F2->SetState(C.F2Start);
    // Equal step ticks make both figures step in the same frames, so only the start state decides
    // who is ahead.
    F1->StepTick = F2->StepTick = Clock.Now();
    for (int32_t I = 0; I < 40 && GameState != gsNoFight; ++I) BothFrame(PoseTime + 1);
    EXPECT_EQ(GameState, gsNoFight);
    EXPECT_EQ(F1->State, C.F1End);
    EXPECT_EQ(F2->State, C.F2End);
  }
}

}  // namespace

/*
 * Checks how a computer-controlled figure picks its keys: the distance and state tests it decides
 * by, the weighted random choice of an action, and the decision routine of each skill level. Place
 * puts both figures into a known situation, a helper seeds the shared generator, and Think or
 * ChooseAction then leaves its decision in KeyFlags, Hold and LastAttack, which the tests compare.
 * The seed must be set directly before the call, since each draw moves the generator on. Timers
 * are measured against the global CurrentTick, so tests about time set that as well. Skill 0 is
 * the strongest level and 3 the weakest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "effects/blood.h"
#include "fighter/fighter.h"
#include "fighter_fixture.h"
#include "platform/random.h"
#include "platform/tick.h"
#include "shared/common.h"
#include "shared/phases.h"

namespace {

// Large enough that the stamps taken as Now minus up to 60000 do not go below zero. The wrap of
// the tick is tested separately, with its own values.
constexpr uint32_t Now = 100000;
constexpr int32_t OwnX = 200;

// Hold[] index of each computer key.
constexpr int32_t hiLeft = 0;
constexpr int32_t hiRight = 1;
constexpr int32_t hiJump = 2;
constexpr int32_t hiCrouch = 3;
constexpr int32_t hiBlock = 4;
constexpr int32_t hiPunch = 5;
constexpr int32_t hiPunchUp = 6;
constexpr int32_t hiCick = 7;
constexpr int32_t hiCickUp = 8;

// Formats key flags in hex, so a failed comparison shows which bits differ. The longest result is
// the dollar sign, eight digits and the terminator, which fits in 16 bytes.
std::string Hex(uint32_t V) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "$%X", V);
  return Buf;
}

// Seeds the shared generator so that the next draw of ChooseAction gives V.
void NextDrawIs(int32_t V) {
  // Tries seeds one by one and rounds as the tested routine does. Random changes RandSeed as it
  // draws, so the seed that matched has to be put back before returning; otherwise the caller
  // would get the draw after it.
  for (uint32_t Seed = 1; Seed < 1000000; ++Seed) {
    RandSeed = Seed;
    if (static_cast<int32_t>(std::nearbyint(Random() * 100)) == V) {
      RandSeed = Seed;
      return;
    }
  }
  // FAIL marks the test as failed but returns only from this helper, so the calling test goes on
  // with whatever seed was tried last.
  FAIL() << "no seed draws " << V;
}

// With both ends of the body line at x 0 the centre falls on the origin for either facing, so the
// distances in the tables can be read directly as differences of X.
void BodyOnTheOrigin(TPhasePosition& Pos) {
  Pos.Points[ptTop].X = 0;
  Pos.Points[ptBottom].X = 0;
}

// Fighter1 is the computer player at X 200 facing -1 (forward is ckRight);
// Fighter2 stands Distance pixels to its right. Every fixture phase has its
// body line on the origin, so a figure's centre is its X in any state.
class FighterAiTest : public fighter_fixture::FighterFixture {
 protected:
  FighterAiTest() : FighterFixture(Now) {}

  void SetUp() override {
    SetUpArena(fighter_fixture::TwoPositions, 100, BodyOnTheOrigin, OwnX, OwnX + 100);
    // Think compares its timers with this global and not with the clock itself, so it has to be
    // set along with the fixture's clock.
    CurrentTick = Now;
    Fighter1->Computer = true;
    RandSeed = 12345;
  }

  // Sets positions and states and releases all keys. It leaves Skill, Health, Facing, LastAttack
  // and LastRegen as they were, so a test that calls it in a loop has to set those it depends on.
  static void Place(int32_t Own, int32_t Dist, uint8_t OwnState, uint8_t OppState) {
    Fighter1->X = Own;
    Fighter2->X = Own + Dist;
    Fighter1->SetState(OwnState);
    Fighter2->SetState(OppState);
    // Flags and hold counts are cleared together, because a count left from the previous case
    // could keep a newly pressed key down for longer than the case expects.
    Fighter1->KeyFlags = 0;
    std::fill(std::begin(Fighter1->Hold), std::end(Fighter1->Hold), 0);
  }
};

TEST_F(FighterAiTest, DistanceAndCorneredMeasureBodyCentres) {
  Place(OwnX, 100, BasicPos, BasicPos);
  EXPECT_EQ(Fighter1->Distance(), 100);
  EXPECT_EQ(Fighter2->Distance(), 100);

  struct Case {
    int32_t Own, Dist;
    bool Cornered;
  };
  // Two conditions must both hold: the figure is within the strip at the wall, x below 40 or above
  // 560, and the opponent is nearer than 80. So 39 with 79 is cornered, while 40 with 70 and 39
  // with 80 are not.
  const Case Cases[] = {
      {39, 79, true},  {40, 70, false}, {39, 80, false},
      {561, -70, true}, {560, -70, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Own) + " by " + std::to_string(C.Dist));
    Place(C.Own, C.Dist, BasicPos, BasicPos);
    EXPECT_EQ(Fighter1->Cornered(), C.Cornered);
  }
}

TEST_F(FighterAiTest, StatePredicates) {
  for (int32_t S = 0; S < StateCount; ++S) {
    const uint8_t State = static_cast<uint8_t>(S);
    // 63 is the largest distance at which an attack still counts as in range, so here the state
    // alone decides. The same kick at 64 is refused below.
    Place(OwnX, 63, BasicPos, State);
    const bool Attack = State == PunchLeft || State == Punch_LeftUp || State == Cick ||
                        State == CickUp || State == CickCrouch || State == JumpCick;
    EXPECT_EQ(Fighter2->IsIdle(), S < 3) << StatePhaseNames[S];
    // Crouching is the one state in which a figure can act without being idle.
    EXPECT_EQ(Fighter2->CanAct(), S < 3 || State == Crouching) << StatePhaseNames[S];
    EXPECT_EQ(Fighter2->AttackInRange(), Attack) << StatePhaseNames[S];
  }
  Place(OwnX, 64, BasicPos, Cick);
  EXPECT_FALSE(Fighter2->AttackInRange());
}

TEST_F(FighterAiTest, ChooseActionTakesTheChoiceWhoseRunningSumsEncloseTheDraw) {
  // The order of the entries matters, since each one covers the draws from the sum before it up to
  // its own sum. The sums are 15, 30, 45, 60 and 70, so a draw of 29 takes the second entry,
  // action 3, and 70 or more takes none.
  const TAiChoice Skill3List[] = {AiChoice(2, 15), AiChoice(3, 15), AiChoice(0, 15),
                                  AiChoice(1, 15), AiChoice(4, 10)};
  struct Case {
    int32_t V;
    uint32_t Flags;
  };
  const Case Cases[] = {
      {0, ckCick},    {14, ckCick},     {15, ckCickUp},  {29, ckCickUp},
      {30, ckPunch},  {44, ckPunch},    {45, ckPunchUp}, {59, ckPunchUp},
      {60, ckJump | ckJumpCickNext},    {69, ckJump | ckJumpCickNext},
      {70, 0},        {99, 0},          {100, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE("V " + std::to_string(C.V));
    Place(OwnX, 50, BasicPos, BasicPos);
    // The value 7 cannot be mistaken for Now, so the check below can tell an untouched stamp from
    // a new one.
    Fighter1->LastAttack = 7;
    NextDrawIs(C.V);
    Fighter1->ChooseAction(Skill3List);
    EXPECT_EQ(Hex(Fighter1->KeyFlags), Hex(C.Flags));
    // Only a performed attack restarts the cooldown.
    EXPECT_EQ(Fighter1->LastAttack, C.Flags != 0 ? Now : 7u);
  }
}

// Seeds the generator so that its next raw draw, times 100, lies in (From, To).
void NextRawDrawIn(double From, double To) {
  // The accepted range can be as narrow as half a percent, so more seeds are allowed than in
  // NextDrawIs. Both ends are excluded, which keeps exact halves out and makes the result
  // independent of how a tie is rounded.
  for (uint32_t Seed = 1; Seed < 10000000; ++Seed) {
    RandSeed = Seed;
    const double Raw = Random() * 100;
    if (Raw > From && Raw < To) {
      RandSeed = Seed;
      return;
    }
  }
  FAIL() << "no seed draws between " << From << " and " << To;
}

TEST_F(FighterAiTest, ChooseActionRoundsTheDrawToTheNearestPercent) {
  const TAiChoice Skill3List[] = {AiChoice(2, 15), AiChoice(3, 15), AiChoice(0, 15),
                                  AiChoice(1, 15), AiChoice(4, 10)};
  // The sums are 60 and 100. A raw draw of 99.7 rounds to 100, which is not below the last sum, so
  // even weights that add up to 100 leave a small chance of no action.
  const TAiChoice Sums100[] = {AiChoice(6, 60), AiChoice(8, 40)};
  struct Case {
    std::span<const TAiChoice> List;
    double From, To;  // the raw draw times 100
    uint32_t Flags;
  };
  const Case Cases[] = {
      {Skill3List, 14.5, 15.0, ckCickUp},  // rounds up to 15: the next choice
      {Skill3List, 14.0, 14.5, ckCick},
      {Skill3List, 69.5, 70.0, 0},  // 70 is past the list
      {Sums100, 99.5, 100.0, 0},    // 100 is past even a full list
      {Sums100, 59.5, 60.0, ckLeft | ckJump},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE("raw draw in (" + std::to_string(C.From) + ", " + std::to_string(C.To) + ")");
    Place(OwnX, 50, BasicPos, BasicPos);
    NextRawDrawIn(C.From, C.To);
    Fighter1->ChooseAction(C.List);
    EXPECT_EQ(Hex(Fighter1->KeyFlags), Hex(C.Flags));
  }
}

TEST_F(FighterAiTest, EachActionPressesItsKeysWithItsHold) {
  struct Case {
    uint8_t Action;
    int32_t Facing;
    uint32_t Flags;
    int32_t HoldIndex[2];  // -1: none
    uint8_t Hold;
    bool Attack;
  };
  // Actions 0 to 5 are attacks and restart the cooldown; 6 to 8 are defence or retreat and do not.
  // Action 8 is the one that depends on facing: it presses the direction away from where the
  // figure looks, left for -1 and right for 1.
  const Case Cases[] = {
      {0, -1, ckPunch, {hiPunch, -1}, 0, true},
      {1, -1, ckPunchUp, {hiPunchUp, -1}, 0, true},
      {2, -1, ckCick, {hiCick, -1}, 0, true},
      {3, -1, ckCickUp, {hiCickUp, -1}, 0, true},
      {4, -1, ckJump | ckJumpCickNext, {hiJump, -1}, 3, true},
      {5, -1, ckCick | ckCrouchCickNext, {hiCick, -1}, 0, true},
      {6, -1, ckBlock, {hiBlock, -1}, 0, false},
      {7, -1, ckCrouch, {hiCrouch, -1}, 0, false},
      {8, 1, ckRight | ckJump, {hiRight, hiJump}, 3, false},
      {8, -1, ckLeft | ckJump, {hiLeft, hiJump}, 3, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE("action " + std::to_string(C.Action) + " facing " + std::to_string(C.Facing));
    Place(OwnX, 50, BasicPos, BasicPos);
    // Every count starts at 9, so an action that should set a hold of 0 has to write it and cannot
    // pass on a value that was already there.
    std::fill(std::begin(Fighter1->Hold), std::end(Fighter1->Hold), 9);
    Fighter1->Facing = C.Facing;
    Fighter1->LastAttack = 7;
    // The rounded draw lies between 0 and 100, so a weight of 101 covers all of it and the action
    // is taken whatever the seed.
    const TAiChoice Always[] = {AiChoice(C.Action, 101)};
    Fighter1->ChooseAction(Always);
    EXPECT_EQ(Hex(Fighter1->KeyFlags), Hex(C.Flags));
    for (int32_t I : C.HoldIndex) {
      if (I >= 0) {
        EXPECT_EQ(Fighter1->Hold[I], C.Hold) << "hold " << I;
      }
    }
    EXPECT_EQ(Fighter1->LastAttack, C.Attack ? Now : 7u);
  }
}

TEST_F(FighterAiTest, ShortListsLeaveTheRestOfTheDrawsToNothing) {
  // A single weight of 70 takes the draws 0 to 69. The remaining ones press nothing, which is how
  // a list makes a figure hesitate.
  const TAiChoice BlockOnly[] = {AiChoice(6, 70)};
  const TAiChoice BlockOrAway[] = {AiChoice(6, 60), AiChoice(8, 40)};
  struct Case {
    std::span<const TAiChoice> List;
    int32_t V;
    uint32_t Flags;
  };
  const Case Cases[] = {
      {BlockOnly, 69, ckBlock},
      {BlockOnly, 70, 0},
      {BlockOnly, 100, 0},
      {BlockOrAway, 99, ckLeft | ckJump},
      {BlockOrAway, 100, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE("V " + std::to_string(C.V));
    Place(OwnX, 50, BasicPos, BasicPos);
    NextDrawIs(C.V);
    Fighter1->ChooseAction(C.List);
    EXPECT_EQ(Hex(Fighter1->KeyFlags), Hex(C.Flags));
  }
}

// One call of Think on a crafted situation. V is the draw prepared for the
// routine's choice, or -1 when the routine must decide without one.
struct Situation {
  const char* Name;
  // Values from 0 to 3 select a routine. The table also holds 4 and -1, for which no key may be
  // pressed.
  int32_t Skill;
  uint8_t Own;
  uint8_t Opp;
  int32_t Dist;
  uint32_t Before;  // follow-up flags set before the call
  int32_t V;
  // Milliseconds since the last attack. The cooldown has to be exceeded, not just reached: 500
  // against 501 at skill 3, and 300 against 301 at skill 2. Levels 1 and 0 attack even at 0.
  uint32_t SinceAttack;
  // The complete flags expected after the call, so a key too many fails the row as surely as a
  // missing one.
  uint32_t After;
  bool AtWall = false;  // the computer player stands at x 30, else in the open
};

// Rows next to each other often differ in one value, to pin both sides of a bound. Walking forward
// does not end the decision, so its key can appear together with a later one: at skill 3 and
// distance 60 the figure steps right because 60 is above 55, and a draw of 15 then adds the upward
// kick, giving ckRight | ckCickUp. A held guard does end it, leaving ckBlock alone.
const Situation Situations[] = {
    // Holding the block comes first at every level.
    {"s3 holds the guard", 3, BlockingTop, PunchLeft, 50, 0, -1, 1000, ckBlock},
    {"s0 holds the low guard", 0, BlockDown, CickCrouch, 63, 0, -1, 1000, ckBlock},
    {"s2 lets the guard go out of range", 2, BlockingTop, PunchLeft, 64, 0, -1, 1000, 0},
    {"s3 a rising guard is not held", 3, BlockTop, PunchLeft, 50, 0, -1, 1000, 0},
    // The jump kick follows the jump.
    {"s3 kicks in the jump", 3, JumpUp, BasicPos, 50, ckJumpCickNext, -1, 1000, ckCick},
    {"s1 kick leaves the other flag", 1, JumpUp, BasicPos, 50, ckJumpCickNext | ckCrouchCickNext,
     -1, 1000, ckCick | ckCrouchCickNext},
    {"s0 no flag, no kick", 0, JumpUp, BasicPos, 50, 0, -1, 1000, 0},
    // Approach.
    {"s3 far away jumps forward", 3, BasicPos, BasicPos, 301, 0, -1, 1000, ckRight | ckJump},
    {"s3 walks from 300", 3, BasicPos, BasicPos, 300, 0, -1, 1000, ckRight},
    {"s3 walks from 61", 3, BasicPos, BasicPos, 61, 0, -1, 1000, ckRight},
    {"s3 walks at 56 and waits", 3, BasicPos, BasicPos, 56, 0, -1, 500, ckRight},
    {"s3 stops walking at 55", 3, BasicPos, BasicPos, 55, 0, -1, 500, 0},
    {"s3 approaches only from BasicPos", 3, MoveLeft, BasicPos, 301, 0, -1, 1000, 0},
    // Skill 3.
    {"s3 blocks a crouch kick at any distance", 3, Crouching, CickCrouch, 200, 0, -1, 1000,
     ckBlock},
    {"s3 walks and blocks a crouch kick", 3, BasicPos, CickCrouch, 200, 0, -1, 1000,
     ckRight | ckBlock},
    {"s3 attacks after 501 ms", 3, BasicPos, BasicPos, 60, 0, 15, 501, ckRight | ckCickUp},
    {"s3 waits 500 ms", 3, BasicPos, BasicPos, 50, 0, -1, 500, 0},
    {"s3 attacks only when idle", 3, Crouching, BasicPos, 50, 0, -1, 1000, 0},
    {"s3 draw past the list", 3, BasicPos, BasicPos, 50, 0, 70, 1000, 0},
    {"s3 keeps the crouch-kick flag", 3, Crouching, BasicPos, 50, ckCrouchCickNext, -1, 1000,
     ckCrouchCickNext},
    // Skill 2.
    {"s2 stays down under attack", 2, Crouching, Cick, 63, 0, -1, 1000, ckCrouch},
    {"s2 rises when the attack is out of range", 2, Crouching, Cick, 64, 0, -1, 1000, 0},
    {"s2 blocks a crouch kick", 2, BasicPos, CickCrouch, 50, 0, 59, 1000, ckBlock},
    {"s2 jumps away from a crouch kick", 2, BasicPos, CickCrouch, 50, 0, 60, 1000,
     ckLeft | ckJump},
    {"s2 stops after a crouch kick even without a choice", 2, BasicPos, CickCrouch, 50, 0, 100,
     1000, 0},
    {"s2 ducks a high punch", 2, BasicPos, Punch_LeftUp, 50, 0, 0, 1000, ckCrouch},
    {"s2 blocks a high kick", 2, MoveRight, CickUp, 50, 0, 60, 1000, ckBlock},
    {"s2 ducks a jump kick", 2, BasicPos, JumpCick, 50, 0, 59, 1000, ckCrouch},
    {"s2 blocks a plain attack", 2, BasicPos, PunchLeft, 50, 0, 69, 1000, ckBlock},
    {"s2 walking blocks a kick", 2, MoveLeft, Cick, 50, 0, 0, 1000, ckBlock},
    {"s2 does nothing past 70", 2, BasicPos, Cick, 50, 0, 70, 1000, 0},
    {"s2 attacks at 62", 2, BasicPos, BasicPos, 62, 0, 0, 301, ckRight | ckCick},
    {"s2 not at 63", 2, BasicPos, BasicPos, 63, 0, -1, 1000, ckRight},
    {"s2 waits 300 ms", 2, BasicPos, BasicPos, 50, 0, -1, 300, 0},
    {"s2 list kick up at 15", 2, BasicPos, BasicPos, 50, 0, 15, 301, ckCickUp},
    {"s2 list kick up at 39", 2, BasicPos, BasicPos, 50, 0, 39, 301, ckCickUp},
    {"s2 list punch at 40", 2, BasicPos, BasicPos, 50, 0, 40, 301, ckPunch},
    {"s2 list jump kick at 99", 2, BasicPos, BasicPos, 50, 0, 99, 301, ckJump | ckJumpCickNext},
    {"s2 list nothing at 100", 2, BasicPos, BasicPos, 50, 0, 100, 301, 0},
    {"s2 keeps the crouch-kick flag", 2, Crouching, BasicPos, 50, ckCrouchCickNext, -1, 1000,
     ckCrouchCickNext},
    // Skill 1.
    {"s1 crouch kick follows before the defence", 1, Crouching, Cick, 50, ckCrouchCickNext, -1,
     1000, ckCick},
    {"s1 kicks up at a high attack from the crouch", 1, Crouching, CickUp, 50, 0, -1, 1000,
     ckCrouch | ckCick},
    {"s1 blocks low from the crouch", 1, Crouching, PunchLeft, 50, 0, -1, 1000,
     ckCrouch | ckBlock},
    {"s1 out of range in the crouch", 1, Crouching, PunchLeft, 64, 0, -1, 1000, 0},
    {"s1 blocks a plain attack", 1, BasicPos, PunchLeft, 50, 0, -1, 1000, ckBlock},
    {"s1 counters a crouch kick", 1, BasicPos, CickCrouch, 50, 0, 0, 1000, ckBlock},
    {"s1 no cooldown", 1, BasicPos, BasicPos, 60, 0, 70, 0, ckRight | ckCick | ckCrouchCickNext},
    {"s1 list nothing at 80", 1, BasicPos, BasicPos, 50, 0, 80, 1000, 0},
    {"s1 attacks at most at 60", 1, BasicPos, BasicPos, 61, 0, -1, 1000, ckRight},
    // Skill 0.
    {"s0 attacks into a plain attack", 0, BasicPos, PunchLeft, 50, 0, 0, 1000, ckCick},
    {"s0 list jump kick at 60", 0, BasicPos, BasicPos, 50, 0, 60, 0, ckJump | ckJumpCickNext},
    {"s0 list crouch-kick set-up at 80", 0, BasicPos, BasicPos, 50, 0, 80, 0,
     ckCick | ckCrouchCickNext},
    {"s0 list crouch-kick set-up at 99", 0, BasicPos, BasicPos, 50, 0, 99, 0,
     ckCick | ckCrouchCickNext},
    {"s0 list nothing at 100", 0, BasicPos, BasicPos, 50, 0, 100, 0, 0},
    {"s0 crouch kick follows far away", 0, Crouching, BasicPos, 200, ckCrouchCickNext, -1, 1000,
     ckCick},
    {"s0 cornered jumps", 0, BasicPos, BasicPos, 79, 0, -1, 1000, ckRight | ckJump, true},
    // No routine for an unknown skill.
    {"s4 does nothing", 4, BasicPos, BasicPos, 301, 0, -1, 1000, 0},
    {"s-1 does nothing", -1, BasicPos, CickCrouch, 50, 0, -1, 1000, 0},
};

TEST_F(FighterAiTest, SkillRoutinesActAtTheFirstConditionThatHolds) {
  for (const Situation& S : Situations) {
    SCOPED_TRACE(S.Name);
    // At x 30 the figure is inside the 40 pixel strip at the left wall, so a distance below 80
    // makes it cornered.
    Place(S.AtWall ? 30 : OwnX, S.Dist, S.Own, S.Opp);
    Fighter1->Skill = S.Skill;
    // This has to follow Place, which clears the flags. The follow-up flags outlast the ageing at
    // the start of Think even with a hold of 0, so the routine still finds them.
    Fighter1->Press(S.Before, 0);
    Fighter1->LastAttack = Now - S.SinceAttack;
    // Rows without a draw get a fixed seed, so that a routine which draws by mistake gives the
    // same result on each run.
    if (S.V >= 0)
      NextDrawIs(S.V);
    else
      RandSeed = 12345;
    Fighter1->Think();
    EXPECT_EQ(Hex(Fighter1->KeyFlags), Hex(S.After));
  }
}

TEST_F(FighterAiTest, CorneredApproachHoldsTheJumpButNotTheStep) {
  for (int32_t Skill : {0, 1, 2}) {
    SCOPED_TRACE("skill " + std::to_string(Skill));
    // x 30 and distance 70 satisfy both parts of the cornered test, and 70 is also beyond the
    // reach at which levels 1 and 2 start an attack.
    Place(30, 70, BasicPos, BasicPos);
    Fighter1->Skill = Skill;
    Fighter1->LastAttack = Now;
    Fighter1->Think();
    EXPECT_EQ(Hex(Fighter1->KeyFlags), Hex(ckRight | ckJump));
    // The step has no hold and is dropped by the next ageing, while the jump stays down for three
    // calls of Think, counting this one.
    EXPECT_EQ(Fighter1->Hold[hiRight], 0);
    EXPECT_EQ(Fighter1->Hold[hiJump], 3);
  }
  // The weakest level does not look at the wall.
  Place(30, 70, BasicPos, BasicPos);
  Fighter1->Skill = 3;
  Fighter1->LastAttack = Now;
  Fighter1->Think();
  EXPECT_EQ(Hex(Fighter1->KeyFlags), Hex(ckRight));
}

TEST_F(FighterAiTest, JumpKickFollowUpHoldsTheKickForThreeSteps) {
  Place(OwnX, 50, JumpUp, BasicPos);
  Fighter1->Skill = 3;
  // The flag is used up by the first Think. The figure stays in JumpUp during the later calls, but
  // without the flag no new kick is pressed, so they show nothing but the first kick's hold
  // running out.
  Fighter1->Press(ckJumpCickNext, 0);
  Fighter1->Think();
  EXPECT_EQ(Fighter1->Hold[hiCick], 3);
  // The second and third calls age the hold from 3 to 1 and the key stays down; the fourth brings
  // it to 0 and releases it.
  Fighter1->Think();
  Fighter1->Think();
  EXPECT_TRUE(Fighter1->IsPressed(ckCick));
  Fighter1->Think();
  EXPECT_FALSE(Fighter1->IsPressed(ckCick));
}

TEST_F(FighterAiTest, ThinkFirstAgesTheComputerKeysOnly) {
  Place(OwnX, 100, MoveLeft, BasicPos);
  // No routine exists for skill 7, so whatever changes in the flags comes from the ageing alone.
  Fighter1->Skill = 7;
  // A hold of 0 ends at the next Think, while the jump's 2 lasts through one call and ends in the
  // second. The follow-up flags and lkPunch are not computer keys and stay down although their
  // hold is 0 too.
  Fighter1->Press(ckPunch | ckBlock, 0);
  Fighter1->Press(ckJump, 2);
  Fighter1->Press(ckJumpCickNext | ckCrouchCickNext | lkPunch, 0);
  Fighter1->Think();
  EXPECT_EQ(Hex(Fighter1->KeyFlags), Hex(ckJump | ckJumpCickNext | ckCrouchCickNext | lkPunch));
  Fighter1->Think();
  EXPECT_EQ(Hex(Fighter1->KeyFlags), Hex(ckJumpCickNext | ckCrouchCickNext | lkPunch));
}

TEST_F(FighterAiTest, StrongestLevelRegainsAPointAfterMoreThanTwoSeconds) {
  struct Case {
    int32_t Skill;
    int32_t Health;
    uint32_t LastRegen;
    int32_t HealthAfter;
    bool Stamped;
  };
  // The time must exceed 2000 ms and the health must lie between 1 and 99, so a beaten figure is
  // not revived and a full one does not pass 100. One call gives one point however long the wait
  // was: after 60000 ms health goes from 1 to 2, and the stamp jumps to Now.
  const Case Cases[] = {
      {0, 50, Now - 2001, 51, true},
      {0, 99, Now - 2001, 100, true},
      {0, 1, Now - 60000, 2, true},
      {0, 50, Now - 2000, 50, false},
      {0, 0, Now - 60000, 0, false},
      {0, 100, Now - 60000, 100, false},
      {1, 50, Now - 60000, 50, false},
      {3, 50, Now - 60000, 50, false},
      {4, 50, Now - 60000, 50, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE("skill " + std::to_string(C.Skill) + " health " + std::to_string(C.Health));
    Place(OwnX, 100, BasicPos, BasicPos);
    Fighter1->Skill = C.Skill;
    Fighter1->Health = C.Health;
    Fighter1->LastRegen = C.LastRegen;
    Fighter1->Think();
    EXPECT_EQ(Fighter1->Health, C.HealthAfter);
    EXPECT_EQ(Fighter1->LastRegen, C.Stamped ? Now : C.LastRegen);
  }
}

TEST_F(FighterAiTest, CooldownAndRegenerationSurviveTheTickWrap) {
  // The tick has just passed zero while the stamp is still near the top of the range. Unsigned
  // subtraction gives the true age, 0x100 - 0xFFFFF000 = 0x1100; comparing the two values directly
  // would make the stamp look like the future.
  CurrentTick = 0x100;
  Place(OwnX, 50, BasicPos, BasicPos);
  Fighter1->Skill = 0;
  Fighter1->Health = 50;
  Fighter1->LastRegen = 0xFFFFF000;  // 4352 ms before the wrap-around
  Fighter1->Think();
  EXPECT_EQ(Fighter1->Health, 51);
  EXPECT_EQ(Fighter1->LastRegen, 0x100u);

  // 384 ms since the last attack across the wrap: skill 3 still waits,
  // skill 2 may attack.
  Place(OwnX, 50, BasicPos, BasicPos);
  Fighter1->Skill = 3;
  // 0x100 - 0xFFFFFF80 is 0x180, or 384, which lies between the two cooldowns of 300 and 500, so
  // one stamp can serve both levels.
  Fighter1->LastAttack = 0xFFFFFF80;
  Fighter1->Think();
  EXPECT_EQ(Fighter1->KeyFlags, 0u);

  Place(OwnX, 50, BasicPos, BasicPos);
  // LastAttack still holds the value from before the wrap: Place does not touch it, and the
  // waiting skill 3 did not stamp it.
  Fighter1->Skill = 2;
  NextDrawIs(0);
  Fighter1->Think();
  EXPECT_EQ(Hex(Fighter1->KeyFlags), Hex(ckCick));
  EXPECT_EQ(Fighter1->LastAttack, 0x100u);
}

// Each timer stamped just below the wrap and read on both sides of its bound,
// with the bound itself past the wrap: as away from it.
TEST_F(FighterAiTest, TimersStampedJustBelowTheWrapRunOutOnTime) {
  // The stamp is 100 ticks before zero, so an age of 500 is reached at tick 400 and an age of 2001
  // at tick 1901.
  constexpr uint32_t Stamp = 0xFFFFFFFFu - 99;
  const struct {
    const char* Name;
    int32_t Skill;
    uint32_t Since;
    bool Acts;
  } Cases[] = {{"skill 3 cooldown", 3, 500, false}, {"skill 3 cooldown", 3, 501, true},
               {"skill 2 cooldown", 2, 300, false}, {"skill 2 cooldown", 2, 301, true},
               {"regeneration", 0, 2000, false},    {"regeneration", 0, 2001, true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Name << " after " << C.Since << " ms");
    // The sum is meant to overflow; unsigned arithmetic carries it past zero to the small tick
    // that the clock would show.
    Clock.Set(Stamp + C.Since);
    CurrentTick = Clock.Now();
    Place(OwnX, 50, BasicPos, BasicPos);
    Fighter1->Skill = C.Skill;
    Fighter1->Health = 50;
    Fighter1->LastAttack = Stamp;
    Fighter1->LastRegen = Stamp;
    // A draw of 0 takes the first entry of the list, the plain kick at levels 2 and 3, so a
    // missing kick can only mean that the cooldown still runs.
    NextDrawIs(0);
    Fighter1->Think();
    // Level 0 has no cooldown, so its rows look at health alone and ignore whatever attack it
    // chose.
    if (C.Skill == 0) {
      EXPECT_EQ(Fighter1->Health, C.Acts ? 51 : 50);
    } else {
      EXPECT_EQ(Fighter1->IsPressed(ckCick), C.Acts);
      EXPECT_EQ(Fighter1->LastAttack, C.Acts ? CurrentTick : Stamp);
    }
  }
}

TEST_F(FighterAiTest, OutsideAFightChoicesStillStampTheCooldownButNoKeyActs) {
  GameState = gsNoFight;
  Place(OwnX, 50, BasicPos, BasicPos);
  Fighter1->Skill = 3;
  Fighter1->LastAttack = Now - 1000;
  NextDrawIs(0);
  Fighter1->Think();
  EXPECT_TRUE(Fighter1->IsPressed(ckCick));
  // IsPressed reads the raw flag, while CickLeftKey also depends on the game state. Outside a
  // fight the key is therefore recorded and the cooldown restarted, yet the figure gets no kick
  // from it.
  EXPECT_FALSE(Fighter1->CickLeftKey());
  EXPECT_EQ(Fighter1->LastAttack, Now);
}

}  // namespace

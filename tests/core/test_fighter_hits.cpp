#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/blood.h"
#include "effects/sound.h"
#include "fighter/fighter.h"
#include "fighter_fixture.h"
#include "platform/tick.h"
#include "shared/common.h"
#include "shared/phases.h"

namespace {

// Every phase of the fixture holds two copies of one pose whose head and body
// line are those of the upright pose, so a figure at X has its centre at X
// whatever its state. With the defender at X 300 its head is at (300, 100) and
// its body runs from (300, 150) down to (300, 200).
constexpr TPoint UprightHead = fighter_fixture::Upright[ptHead];

// Handed to SetUpArena to shape the poses. Only head, top and bottom are overwritten, because
// those are the points the hit tests measure against, and a change of state then does not move the
// target.
void UprightHeadAndBody(TPhasePosition& Pos) {
  for (int32_t I : {ptHead, ptTop, ptBottom}) Pos.Points[I] = fighter_fixture::Upright[I];
}

class FighterHitsTest : public fighter_fixture::FighterFixture {
 protected:
  FighterHitsTest() : FighterFixture(5000) {}

  void SetUp() override {
    // Fighter 1 is the attacker, facing the defender.
    SetUpArena(fighter_fixture::TwoPositions, 100, UprightHeadAndBody, 250, 300);
  }

  // The attacker's local point that lands on arena (SX, SY).
  static TPoint AttackerPoint(int32_t SX, int32_t SY) {
    // The conversion uses where Fighter1 stands at this moment, so a test that moves the attacker
    // must ask for the point again afterwards.
    return fighter_fixture::LocalPoint(*Fighter1, SX, SY);
  }

  static void PutDefenderPoint(int32_t I, int32_t SX, int32_t SY) {
    // Only the working pose Pos changes, not the stored phase, so this belongs after any SetState
    // or SetPos of the defender.
    Fighter2->Pos.Points[I] = fighter_fixture::LocalPoint(*Fighter2, SX, SY);
  }
};

TEST_F(FighterHitsTest, HeadCircleHasRadiusFourteenTimesTheStruckScaleBoundaryIncluded) {
  struct Case {
    int32_t Scale;
    int32_t DX, DY;  // from the struck head, in arena pixels
    bool Hit;
  };
  // The reach is 14 at scale 1 and 28 at scale 2, measured as a straight distance: (20, 19) is
  // about 27.6 away and hits, while (0, 29) misses by one pixel.
  const Case Cases[] = {
      {1, 14, 0, true},  {1, 0, -14, true}, {1, 15, 0, false},
      {1, 10, 10, false},  // 14.14 pixels away
      {2, 28, 0, true},  {2, 0, 29, false}, {2, 20, 19, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE("scale " + std::to_string(C.Scale) + " offset " + std::to_string(C.DX) + "," +
                 std::to_string(C.DY));
    // The scale is set before the head is located, since the head's place on the screen depends on
    // it too. The attacker's scale is left alone, which shows that the struck figure's scale
    // counts.
    Fighter2->Scale = C.Scale;
    const int32_t HX = Fighter2->ToScreenX(Fighter2->Pos.Points[ptHead].X);
    const int32_t HY = Fighter2->ToScreenY(Fighter2->Pos.Points[ptHead].Y);
    EXPECT_EQ(Fighter1->HitsHead(AttackerPoint(HX + C.DX, HY + C.DY)), C.Hit);
  }
}

TEST_F(FighterHitsTest, BodyLineReachesSixteenPixelsBetweenTopAndTenBelowBottom) {
  struct Case {
    int32_t SX, SY;
    bool Hit;
  };
  // The line runs from (300, 150) to (300, 200). A hit needs a height strictly between 150 and 210
  // and a distance strictly under 16, so each limit appears once just inside and once exactly on
  // it.
  const Case Cases[] = {
      {315, 170, true},   // 15 pixels right of the line
      {285, 170, true},   // and 15 on the side the attacker stands
      {316, 170, false},  // exactly 16 is out
      {310, 150, false},  // level with the top point
      {310, 151, true},
      {310, 209, true},   // 9 under the bottom point
      {310, 210, false},  // 10 under it
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::to_string(C.SX) + "," + std::to_string(C.SY));
    EXPECT_EQ(Fighter1->HitsBody(AttackerPoint(C.SX, C.SY)), C.Hit);
  }
}

// The distance is the cross product over the length. From the top, the first point is (-2, 20) and
// the line (30, 40), which gives 680 / 50 = 13.6, under 16. The second is (-10, 20) and gives 1000
// / 50 = 20. Measured along the row, the first would be 17 away and miss.
TEST_F(FighterHitsTest, BodyDistanceIsTakenAcrossASlantedLineNotHorizontally) {
  // A 3:4 slant from (300, 150) to (330, 190), 50 pixels long.
  PutDefenderPoint(ptBottom, 330, 190);
  // 17 pixels left of the line at that height but 13.6 from it.
  EXPECT_TRUE(Fighter1->HitsBody(AttackerPoint(298, 170)));
  // 20 pixels from it.
  EXPECT_FALSE(Fighter1->HitsBody(AttackerPoint(290, 170)));
}

TEST_F(FighterHitsTest, BodyHitNeedsCentresLessThanSeventyApart) {
  // The point struck lies exactly on the body line in all three checks, so only the distance
  // between the centres can decide: 70 fails, 69 passes, and 70 from the right fails as well.
  Fighter1->X = 230;  // centres 70 apart
  EXPECT_FALSE(Fighter1->HitsBody(AttackerPoint(300, 170)));
  Fighter1->X = 231;
  EXPECT_TRUE(Fighter1->HitsBody(AttackerPoint(300, 170)));
  Fighter1->X = 370;  // from the other side
  EXPECT_FALSE(Fighter1->HitsBody(AttackerPoint(300, 170)));
}

// With top and bottom on one spot the line has no direction to measure across and a length of zero
// to divide by. Even a point exactly on that spot has to be a miss.
TEST_F(FighterHitsTest, BodyLineOfZeroLengthIsNeverHit) {
  PutDefenderPoint(ptTop, 300, 170);
  PutDefenderPoint(ptBottom, 300, 170);
  EXPECT_FALSE(Fighter1->HitsBody(AttackerPoint(300, 170)));
  EXPECT_FALSE(Fighter1->HitsBody(AttackerPoint(305, 175)));
}

TEST_F(FighterHitsTest, UnblockedPunchToTheHeadCostsDamageReactsSplashesAndSpendsTheLimb) {
  Fighter1->SetState(PunchLeft);
  TPoint P = AttackerPoint(300, 100);
  // The arguments are the kind of blow, the limb's local point, the limb's number and the damage.
  // Limb 1 is recorded as lkLimb1 in the attacker's KeyFlags once it has hit.
  Fighter1->CheckHit(0, P, 1, 7);
  EXPECT_EQ(Fighter2->Health, 93);
  EXPECT_EQ(Fighter2->State, PunchHeadDamage);
  EXPECT_EQ(DropletList->Count(), SplashDroplets);
  EXPECT_EQ(Fighter1->KeyFlags, lkLimb1);

  // The spent limb hits neither the head again nor the body.
  Fighter1->CheckHit(0, P, 1, 7);
  TPoint Body = AttackerPoint(300, 170);
  // The head and body lie in the same places in the reaction's pose, so both points would still
  // land. Only the flag of limb 1 keeps Health at 93.
  Fighter1->CheckHit(1, Body, 1, 5);
  EXPECT_EQ(Fighter2->Health, 93);
}

TEST_F(FighterHitsTest, BothHandsOnTheHeadTakeDamageTwiceButReactOnce) {
  Fighter1->SetState(PunchLeft);
  TPoint P = AttackerPoint(300, 100);
  Fighter1->CheckHit(0, P, 1, 7);
  // Limb 2 has a flag of its own, so its damage counts: 100 - 7 - 7 = 86. The figure is already in
  // PunchHeadDamage, from which a punch starts no new reaction and no new splash.
  Fighter1->CheckHit(0, P, 2, 7);
  EXPECT_EQ(Fighter2->Health, 86);
  EXPECT_EQ(Fighter2->State, PunchHeadDamage);
  EXPECT_EQ(DropletList->Count(), SplashDroplets);
  EXPECT_EQ(Fighter1->KeyFlags, lkLimb1 | lkLimb2);
}

TEST_F(FighterHitsTest, BothFeetOnTheHeadReactAndSplashTwice) {
  Fighter1->SetState(Cick);
  TPoint P = AttackerPoint(300, 100);
  // Unlike a punch, a kick to the head reacts from any state tried here, including its own
  // reaction, so the second foot brings a second splash.
  Fighter1->CheckHit(2, P, 1, 7);
  Fighter2->SetPos(1);  // to see the second reaction restart the phase
  Fighter1->CheckHit(2, P, 2, 7);
  EXPECT_EQ(Fighter2->Health, 86);
  EXPECT_EQ(Fighter2->State, CickHeadDamage);
  EXPECT_EQ(Fighter2->PosIndex, 0);
  EXPECT_EQ(DropletList->Count(), 2 * SplashDroplets);
}

TEST_F(FighterHitsTest, HeldGuardCostsOnePointWithoutReactionAndStillSpendsTheLimb) {
  struct Blow {
    uint8_t AttackerState;
    uint8_t Kind;
    TPoint Arena;
    int32_t Damage;
  };
  // The damages differ, yet each blow must cost 1. Head and body blows are both tried against both
  // guards, so neither guard is tied to a height.
  const Blow Blows[] = {
      {PunchLeft, 0, {300, 100}, 7},
      {Cick, 2, {300, 100}, 7},
      {Cick, 3, {300, 170}, 5},
      {CickCrouch, 3, {300, 170}, 7},
  };
  for (uint8_t Guard : {BlockingTop, BlockDown}) {
    for (const Blow& B : Blows) {
      SCOPED_TRACE(std::string(StatePhaseNames[B.AttackerState]) + " against " +
                   StatePhaseNames[Guard]);
      // Setting the state has to give the spent limb back, even when the state is the same as
      // before. With limb 2 still spent from the round before, the next blow would leave Health at
      // 100 instead of 99.
      Fighter1->SetState(B.AttackerState);
      Fighter2->SetState(Guard);
      Fighter2->Health = 100;
      DropletList->Clear();
      TPoint P = AttackerPoint(B.Arena.X, B.Arena.Y);
      Fighter1->CheckHit(B.Kind, P, 2, B.Damage);
      EXPECT_EQ(Fighter2->Health, 99);
      EXPECT_EQ(Fighter2->State, Guard);
      EXPECT_EQ(DropletList->Count(), 0);
      EXPECT_TRUE(Fighter1->IsPressed(lkLimb2));
    }
  }
}

TEST_F(FighterHitsTest, RisingGuardIsNoBlock) {
  struct Case {
    uint8_t AttackerState;
    uint8_t Kind;
    TPoint Arena;
    int32_t Damage;
    uint8_t Reaction;
  };
  // Full damage is due in each row, but the reaction is another matter: in BlockTop a punch to the
  // head and a kick to the body leave the state as it is, while a kick to the head interrupts it.
  const Case Cases[] = {
      {PunchLeft, 0, {300, 100}, 7, BlockTop},
      {Cick, 2, {300, 100}, 7, CickHeadDamage},
      {Cick, 3, {300, 170}, 5, BlockTop},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(StatePhaseNames[C.AttackerState]);
    Fighter1->SetState(C.AttackerState);
    Fighter2->SetState(BlockTop);
    Fighter2->Health = 100;
    EXPECT_FALSE(Fighter2->IsBlocking());
    TPoint P = AttackerPoint(C.Arena.X, C.Arena.Y);
    Fighter1->CheckHit(C.Kind, P, 1, C.Damage);
    EXPECT_EQ(Fighter2->Health, 100 - C.Damage);
    EXPECT_EQ(Fighter2->State, C.Reaction);
  }
}

TEST_F(FighterHitsTest, EachKindSoundsItsClipOnTheAttackersRowBlockedOrNot) {
  std::vector<std::string> Log;
  for (int32_t Row = 0; Row < 2; ++Row)
    for (int32_t Clip = 0; Clip < SoundClipCount; ++Clip)
      ClipBuffers[Row][Clip] = fighter_fixture::RecordingBuffer(
          &Log, std::to_string(Row + 1) + " " + SoundTable[Clip].Name);
  struct Case {
    bool AttackerIsPlayer2;
    uint8_t Kind;
    TPoint Arena;  // where the limb lands, with the struck figure at X 300
    uint8_t StruckState;
    const char* Played;  // "" for silence
  };
  const Case Cases[] = {
      {false, 0, {300, 100}, BasicPos, "1 punch.wav"},
      {false, 1, {300, 170}, BasicPos, "1 punch.wav"},
      {false, 2, {300, 100}, BasicPos, "1 cick1.wav"},
      {false, 3, {300, 170}, BlockingTop, "1 cick1.wav"},  // a blocked blow sounds too
      {true, 0, {300, 100}, BlockDown, "2 punch.wav"},
      {true, 2, {300, 100}, BasicPos, "2 cick1.wav"},
      {false, 0, {360, 100}, BasicPos, ""},  // a miss
      {false, 4, {300, 100}, BasicPos, ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE("kind " + std::to_string(C.Kind) + (C.AttackerIsPlayer2 ? " by 2" : " by 1"));
    Fighter1->X = 250;
    Fighter2->X = 300;
    Fighter1->Facing = -1;
    Fighter2->Facing = 1;
    if (C.AttackerIsPlayer2) {
      // Player 1 is struck at X 300; player 2 strikes from X 350.
      Fighter1->X = 300;
      Fighter2->X = 350;
    }
    TFighter* Attacker = C.AttackerIsPlayer2 ? Fighter2 : Fighter1;
    TFighter* Struck = Attacker->Opponent();
    Attacker->SetState(PunchLeft);
    Struck->SetState(C.StruckState);
    Struck->Pos.Points[ptHead] = UprightHead;
    Log.clear();
    TPoint P{(C.Arena.X - Attacker->X) * Attacker->Facing, Attacker->Y - C.Arena.Y};
    Attacker->CheckHit(C.Kind, P, 1, 7);
    const std::vector<std::string> Expected =
        *C.Played ? std::vector<std::string>{C.Played} : std::vector<std::string>{};
    EXPECT_EQ(Log, Expected);
  }
  for (auto& Row : ClipBuffers)
    for (auto& Buffer : Row) Buffer.reset();
}

TEST_F(FighterHitsTest, MissOrUnknownKindChangesNothing) {
  Fighter1->SetState(PunchLeft);
  TPoint Far = AttackerPoint(360, 100);
  for (uint8_t Kind : {0, 1, 2, 3}) Fighter1->CheckHit(Kind, Far, 1, 7);
  TPoint OnHead = AttackerPoint(300, 100);
  // These kinds are aimed at a point that does touch the head, so it is the kind alone that makes
  // the call do nothing. 255 is the largest value a Kind can hold.
  for (uint8_t Kind : {4, 9, 255}) Fighter1->CheckHit(Kind, OnHead, 1, 7);
  EXPECT_EQ(Fighter2->Health, 100);
  EXPECT_EQ(Fighter2->State, BasicPos);
  EXPECT_EQ(Fighter1->KeyFlags, 0u);
  EXPECT_EQ(DropletList->Count(), 0);
}

TEST_F(FighterHitsTest, HealthStopsAtZeroAndTheReactionStillFollows) {
  Fighter1->SetState(PunchLeft);
  // 3 - 7 would be -4, so the result has to be held at 0. The second blow below starts from 0 and
  // must stay there.
  Fighter2->Health = 3;
  TPoint P = AttackerPoint(300, 100);
  Fighter1->CheckHit(0, P, 1, 7);
  EXPECT_EQ(Fighter2->Health, 0);
  EXPECT_EQ(Fighter2->State, PunchHeadDamage);

  Fighter2->TakeBodyHit(5, 0, 0);
  EXPECT_EQ(Fighter2->Health, 0);
}

TEST_F(FighterHitsTest, ReactionDependsOnTheBlowTheAttackerAndTheStruckState) {
  enum Target { Head, Body };
  struct Case {
    Target At;
    uint8_t Attacker;
    uint8_t Struck;
    int32_t Damage;
    uint8_t After;
  };
  // Health falls by the full damage in every row, even where the state stays. The same blow can
  // differ by target: CickCrouch to the head causes no reaction, but to the body it acts as a
  // punch.
  const Case Cases[] = {
      {Head, PunchLeft, BasicPos, 7, PunchHeadDamage},
      {Head, Punch_LeftUp, Crouch, 4, PunchHeadDamage},
      {Head, PunchLeft, Crouching, 7, Crouching},
      {Head, PunchLeft, JumpUp, 7, JumpUp},
      {Head, Cick, LooserLie, 7, CickHeadDamage},
      {Head, JumpCick, Crouching, 10, CickHeadDamage},
      {Head, CickUp, PunchHeadDamage, 7, CickHeadDamage},
      {Head, CickCrouch, BasicPos, 7, BasicPos},  // only health
      {Head, Cick, BasicPos, 2, BasicPos},        // too weak for a reaction
      {Body, PunchLeft, MoveLeft, 5, PunchBodyDamage},
      {Body, CickCrouch, Rise, 7, PunchBodyDamage},
      {Body, CickCrouch, JumpUp, 7, JumpUp},  // the punch branch ends even if a kick would floor it
      {Body, Cick, JumpUp, 5, CickBodyDrop1},
      {Body, CickUp, MoveRight, 5, CickBodyDrop1},
      {Body, Cick, JumpBackward, 5, JumpBackward},
      {Body, Cick, BlockTop, 5, BlockTop},
      {Body, Punch_LeftUp, BasicPos, 3, BasicPos},
      {Body, JumpCick, BasicPos, 7, BasicPos},
      {Body, PunchLeft, BasicPos, 2, BasicPos},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.At == Head ? "head, " : "body, ") +
                 StatePhaseNames[C.Attacker] + " on " + StatePhaseNames[C.Struck]);
    Fighter1->SetState(C.Attacker);
    Fighter2->SetState(C.Struck);
    Fighter2->Health = 100;
    DropletList->Clear();
    if (C.At == Head)
      Fighter2->TakeHeadHit(C.Damage, 0, 0);
    else
      Fighter2->TakeBodyHit(C.Damage, 0, 0);
    EXPECT_EQ(Fighter2->Health, 100 - C.Damage);
    EXPECT_EQ(Fighter2->State, C.After);
    // An unchanged state stands for no splash. That works because no row starts in the very state
    // its reaction leads to; a kick on CickHeadDamage would splash without a visible change and
    // needs its own test.
    EXPECT_EQ(DropletList->Count(), C.After == C.Struck ? 0 : SplashDroplets);
  }
}

TEST_F(FighterHitsTest, SplashStartsAtTheImpactAndFliesTowardTheStruckFiguresFront) {
  enum Target { Head, Body };
  struct Case {
    Target At;
    uint8_t Attacker;
    bool StruckIsPlayer1;
    int32_t OffX, OffY;  // splash point from the impact
    int32_t BaseX, BaseY;
  };
  // Only a kick to the head shifts the splash, by 10 pixels up and 10 toward the struck figure's
  // back. Horizontal values change sign with its facing, and negative vertical speeds go up the
  // screen.
  const Case Cases[] = {
      {Head, PunchLeft, false, 0, 0, -100, -50},
      {Head, Cick, false, 10, -10, -40, -100},
      {Head, Cick, true, -10, -10, 40, -100},
      {Body, PunchLeft, true, 0, 0, 100, -30},
      {Body, CickUp, false, 0, 0, -100, -30},
  };
  const TPoint Impact{-20, 90};  // the attacker's local point
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(StatePhaseNames[C.Attacker]) + (C.StruckIsPlayer1 ? " on 1" : " on 2"));
    TFighter* Struck = C.StruckIsPlayer1 ? Fighter1 : Fighter2;
    TFighter* Attacker = Struck->Opponent();
    Attacker->SetState(C.Attacker);
    Struck->SetState(BasicPos);
    DropletList->Clear();
    if (C.At == Head)
      Struck->TakeHeadHit(7, Impact.X, Impact.Y);
    else
      Struck->TakeBodyHit(7, Impact.X, Impact.Y);
    ASSERT_EQ(DropletList->Count(), SplashDroplets);
    // The impact is in the attacker's coordinates although the struck figure receives it, so the
    // attacker converts it. With player 1 at 250 facing -1, local X -20 becomes 250 + 20 = 270.
    const int32_t HX = Attacker->ToScreenX(Impact.X);
    const int32_t HY = Attacker->ToScreenY(Impact.Y);
    // Dividing by the base speed checks direction and size together: a droplet flying the wrong
    // way gives a negative quotient and fails the lower limit. A base of -100 allows speeds from
    // -50 to just short of -150.
    for (int32_t I = 0; I < DropletList->Count(); ++I) {
      const TDroplet* D = DropletList->Items(I);
      EXPECT_EQ(D->X0, HX + C.OffX);
      EXPECT_EQ(D->Y0, HY + C.OffY);
      // Each droplet scales the base speeds by a factor in [0.5, 1.5).
      EXPECT_GE(D->VX / C.BaseX, 0.5);
      EXPECT_LT(D->VX / C.BaseX, 1.5);
      EXPECT_GE(D->VY / C.BaseY, 0.5);
      EXPECT_LT(D->VY / C.BaseY, 1.5);
    }
  }
}

TEST_F(FighterHitsTest, BodyKickOnAForwardJumpKeepsTheGroundTheJumpCovered) {
  // The jump carries the body 20 pixels toward the figure's front by its second pose.
  PPhase Jump = PhaseLib->Find("JumpForward");
  Jump->Positions[1].Points[ptTop].X = -20;
  Jump->Positions[1].Points[ptBottom].X = -20;

  // In its first pose the jump has carried the body nowhere yet: struck there
  // (it may have entered the jump in the frame of the kick), the figure stays.
  const struct {
    int32_t Pos;
    int32_t X;
  } Cases[] = {{0, 300}, {1, 280}};
  for (const auto& C : Cases) {
    Fighter2->X = 300;
    Fighter1->SetState(Cick);
    Fighter2->SetState(JumpForward);
    Fighter2->SetPos(C.Pos);
    Fighter2->TakeBodyHit(5, 0, 0);
    EXPECT_EQ(Fighter2->State, CickBodyDrop1) << "at position " << C.Pos;
    EXPECT_EQ(Fighter2->X, C.X) << "at position " << C.Pos;
  }

  // A kick to the head does not re-anchor: the figure falls back to where the jump began.
  Fighter2->X = 300;
  Fighter2->SetState(JumpForward);
  Fighter2->SetPos(1);
  Fighter2->TakeHeadHit(7, 0, 0);
  EXPECT_EQ(Fighter2->State, CickHeadDamage);
  EXPECT_EQ(Fighter2->X, 300);
}

TEST_F(FighterHitsTest, OnlyTheHeldGuardsCountAsBlocking) {
  // Every state is tried rather than a chosen few, so a state that wrongly counts as a guard, and
  // would cut damage to 1, shows up by its name.
  for (int32_t S = 0; S < StateCount; ++S) {
    Fighter2->SetState(static_cast<uint8_t>(S));
    EXPECT_EQ(Fighter2->IsBlocking(), S == BlockingTop || S == BlockDown) << StatePhaseNames[S];
  }
}

}  // namespace

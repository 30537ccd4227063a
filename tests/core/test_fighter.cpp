// The figure's record, its mapping to arena pixels, placement and pose control.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "fighter/fighter.h"
#include "platform/errors.h"
#include "platform/tick.h"

namespace {

// A scroll bar with a settable position, so the mapping can be tested without a window. HorzBar
// and VertBar hold plain pointers to it, so an instance must outlive the mapping calls that read
// them.
class FakeScrollBar : public TScrollBar {
 public:
  explicit FakeScrollBar(int32_t P) : FPosition(P) {}
  int32_t Position() const override { return FPosition; }
  void SetPosition(int32_t P) { FPosition = P; }

 private:
  int32_t FPosition;
};

// Gives each test a new phase library and resets the globals that a figure reads. The library must
// exist before a TFighter is built, because the constructor already loads the BasicPos phase.
class FighterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PhaseLib = new TPhaseLib();
    EditMode = 0;
    GameState = gsNoFight;
  }
  void TearDown() override {
    EditMode = 0;
    // Tests point these globals at their own local objects, which are gone by the time TearDown
    // runs. Clearing them keeps the next test from reaching a dead object.
    HorzBar = nullptr;
    VertBar = nullptr;
    Fighter1 = nullptr;
    Fighter2 = nullptr;
    delete PhaseLib;
    PhaseLib = nullptr;
  }

  // Adds a phase whose positions differ only in the x of top and bottom,
  // one (top, bottom) pair per position.
  static PPhase AddBodyPhase(const std::string& Name,
                             std::initializer_list<std::pair<int32_t, int32_t>> Bodies) {
    // The phase is added first and then found by name, so the points are written into the
    // library's own record, where a later SetPhase with that name picks them up.
    PhaseLib->AddPhase(Name, static_cast<int32_t>(Bodies.size()), 50);
    PPhase P = PhaseLib->Find(Name);
    size_t I = 0;
    for (const auto& [Top, Bottom] : Bodies) {
      P->Positions[I].Points[ptTop].X = Top;
      P->Positions[I].Points[ptBottom].X = Bottom;
      // Times run 10, 20, 30 and so on, so two positions of one phase differ even when their body
      // points are equal.
      P->Positions[I].Time = 10 * static_cast<int32_t>(I + 1);
      ++I;
    }
    return P;
  }
};

TEST_F(FighterTest, CreateSetsTheStartingRecord) {
  // The clock has to be in place before the figure is built, since the constructor stamps its
  // timers from it.
  ManualClock Clock(5000);
  TFighter F(1, 265, 243, -1);
  EXPECT_EQ(F.PlayerNo, 1);
  EXPECT_EQ(F.X, 265);
  EXPECT_EQ(F.Y, 243);
  EXPECT_EQ(F.Facing, -1);
  EXPECT_EQ(F.State, BasicPos);
  ASSERT_NE(F.Phase, nullptr);
  EXPECT_EQ(F.Phase->Name, "BasicPos");
  EXPECT_EQ(F.PosIndex, 0);
  EXPECT_EQ(F.Pos, F.Phase->Positions[0]);
  EXPECT_EQ(F.Health, 100);
  EXPECT_EQ(F.Scale, 1);
  EXPECT_EQ(F.Color, clBlack);
  EXPECT_EQ(F.KeyFlags, 0u);
  EXPECT_EQ(F.Keys, &Player1Keys);
  EXPECT_FALSE(F.Computer);
  EXPECT_EQ(F.Skill, 0);
  EXPECT_EQ(F.StepTick, 5000u);
  EXPECT_EQ(F.LastAttack, 5000u);
  EXPECT_EQ(F.LastRegen, 5000u);
  EXPECT_EQ(F.CrouchKickTime, 4999u) << "a pause that ended just before";
  EXPECT_FALSE(F.PhaseDone);
  EXPECT_FALSE(F.PosChanged);
  for (uint8_t H : F.Hold) EXPECT_EQ(H, 0);
}

TEST_F(FighterTest, EveryPlayerButTheFirstReadsThePlayer2Table) {
  TFighter Editor(0, 300, 226, +1);
  TFighter Second(2, 335, 243, +1);
  EXPECT_EQ(Editor.Keys, &Player2Keys);
  EXPECT_EQ(Second.Keys, &Player2Keys);
}

TEST_F(FighterTest, OpponentIsTheOtherPlayerAndPlayer1ForTheEditorFigure) {
  TFighter A(1, 265, 243, -1);
  TFighter B(2, 335, 243, +1);
  TFighter E(0, 300, 226, +1);
  // Opponent reads these globals when it is called, so it does not matter that the figures were
  // built before the globals were set.
  Fighter1 = &A;
  Fighter2 = &B;
  EXPECT_EQ(A.Opponent(), &B);
  EXPECT_EQ(B.Opponent(), &A);
  EXPECT_EQ(E.Opponent(), &A);
}

TEST_F(FighterTest, StatesPlayTheirNamedPhases) {
  TFighter F(1, 265, 243, -1);
  // One figure runs through the states in turn, so each step also shows that SetState replaces the
  // phase left by the previous state.
  for (int32_t S = 0; S < StateCount; ++S) {
    F.SetState(static_cast<uint8_t>(S));
    ASSERT_NE(F.Phase, nullptr) << S;
    EXPECT_EQ(F.Phase->Name, StatePhaseNames[S]) << "state " << S;
    EXPECT_EQ(F.PosIndex, 0);
  }
  // Where the state numbering and the library's order part ways.
  const std::pair<uint8_t, const char*> Named[] = {
      {MoveLeft, "MoveLeft"},           {MoveRight, "MoveRight"},
      {BlockDown, "BlockDown"},         {Cick, "Cick"},
      {CickHeadDamage, "CickHeadDamage"}, {PunchHeadDamage, "PunchHeadDamage"},
      {Punch_LeftUp, "Punch_LeftUp"},   {LooserLie, "LooserLie"},
  };
  for (const auto& [S, Name] : Named) {
    F.SetState(S);
    EXPECT_EQ(F.Phase->Name, Name);
  }
}

TEST_F(FighterTest, MappingAppliesFacingScaleAndTheEditorScroll) {
  TFighter F(1, 265, 243, -1);
  // Local x is multiplied by facing and local y grows upward: 265 + (-16 * -1) = 281 and 243 - 45
  // = 198.
  EXPECT_EQ(F.ToScreenX(-16), 281);
  EXPECT_EQ(F.ToScreenY(45), 198);
  F.Facing = +1;
  EXPECT_EQ(F.ToScreenX(-16), 249);

  FakeScrollBar H(40), V(250);
  HorzBar = &H;
  VertBar = &V;
  TFighter E(0, 300, 226, +1);
  // At scale 2 the point (10, 10) lies 20 pixels right of and above the origin: 300 + 20 = 320 and
  // 226 - 20 = 206.
  E.Scale = 2;
  EXPECT_EQ(E.ToScreenX(10), 320) << "no scroll in game mode";
  EXPECT_EQ(E.ToScreenY(10), 206);
  EditMode = 1;
  // The horizontal scroll is subtracted, 320 - 40 = 280. The vertical bar counts from 250, so a
  // position of 250 shifts nothing, and 200 moves the point down by 50, from 206 to 256.
  EXPECT_EQ(E.ToScreenX(10), 280);
  EXPECT_EQ(E.ToScreenY(10), 206);
  V.SetPosition(200);
  EXPECT_EQ(E.ToScreenY(10), 256);
}

TEST_F(FighterTest, ScreenToLocalTruncatesTowardZero) {
  TFighter E(0, 300, 226, +1);
  E.Scale = 2;
  struct Case {
    int32_t SX, SY, LX, LY;
  };
  // The offset from the origin is divided by the scale, with y flipped. For (297, 229) that is
  // (297 - 300) / 2 = -1 and (226 - 229) / 2 = -1; an offset of one pixel, as in the last row,
  // gives 0.
  const Case Cases[] = {
      {297, 229, -1, -1},  // -3 / 2 and -3 / 2: not -2
      {303, 223, 1, 1},
      {300, 226, 0, 0},
      {320, 206, 10, 10},
      {299, 227, 0, 0},
  };
  for (const Case& C : Cases) {
    int32_t X = C.SX, Y = C.SY;
    E.ScreenToLocal(X, Y);
    EXPECT_EQ(X, C.LX) << C.SX;
    EXPECT_EQ(Y, C.LY) << C.SY;
  }
  // Neither scroll nor facing applies.
  FakeScrollBar H(40), V(100);
  HorzBar = &H;
  VertBar = &V;
  EditMode = 1;
  E.Facing = -1;
  int32_t X = 320, Y = 206;
  E.ScreenToLocal(X, Y);
  EXPECT_EQ(X, 10);
  EXPECT_EQ(Y, 10);
}

TEST_F(FighterTest, CentreHalvesTheBodyTowardTheTop) {
  TFighter F(1, 0, 243, +1);
  struct Case {
    int32_t Top, Bottom, Facing, Centre;
  };
  // The centre is top + (bottom - top) / 2, and the division drops the fraction toward zero, so
  // swapping the ends changes the result: 10 + 3 / 2 = 11, but 13 + (-3 / 2) = 12.
  const Case Cases[] = {
      {10, 13, +1, 11},
      {13, 10, +1, 12},
      {10, 10, +1, 10},
      {10, 14, +1, 12},
      // Facing -1: top at screen -10, bottom at -13, so -10 + (-3 / 2) = -11.
      {10, 13, -1, -11},
  };
  for (const Case& C : Cases) {
    F.Facing = C.Facing;
    F.Pos.Points[ptTop].X = C.Top;
    F.Pos.Points[ptBottom].X = C.Bottom;
    int32_t CX = 0, CY = 0;
    F.GetCentre(CX, CY);
    EXPECT_EQ(CX, C.Centre) << C.Top << "," << C.Bottom << " facing " << C.Facing;
    EXPECT_EQ(CY, 243);
  }
}

TEST_F(FighterTest, SnapToCentreMovesTheOriginUnderTheBody) {
  TFighter F(1, 100, 243, -1);
  F.Pos.Points[ptTop].X = 10;
  F.Pos.Points[ptBottom].X = 13;
  // With facing -1 the top is at screen 90 and the bottom at 87, so the centre is 90 + (-3 / 2) =
  // 89, which becomes the new origin.
  F.SnapToCentre();
  EXPECT_EQ(F.X, 100 - 11);
  EXPECT_EQ(F.Y, 243);
}

TEST_F(FighterTest, BoundsReachElevenPixelsBeyondTheExtremePoints) {
  TFighter F(1, 300, 243, +1);
  // All points start on one spot, so each edge of the box comes from a point set below: 300 - 30 =
  // 270, 243 - 90 = 153, 300 + 25 = 325 and 243 - 0 = 243, before the margin.
  for (TPoint& P : F.Pos.Points) P = TPoint{0, 40};
  F.Pos.Points[ptLHand] = TPoint{-30, 50};  // leftmost on screen
  F.Pos.Points[ptHead] = TPoint{2, 90};     // topmost
  F.Pos.Points[ptRFoot] = TPoint{25, 0};    // rightmost and lowest
  TRect R;
  F.GetBounds(R);
  EXPECT_EQ(R, Rect(270 - 11, 153 - 11, 325 + 11, 243 + 11));

  // Mirroring swaps the roles of the hand and the foot: the foot is now leftmost at 275 and the
  // hand rightmost at 330. The vertical edges stay.
  F.Facing = -1;
  F.GetBounds(R);
  EXPECT_EQ(R, Rect(275 - 11, 153 - 11, 330 + 11, 243 + 11));
}

TEST_F(FighterTest, BoundsOfAFigureOffTheArenaKeepTheirStartingEdges) {
  // The search for the left edge starts at 600 and takes smaller values only. With the whole
  // figure near x 1000 the start value survives, and the margin makes it 600 - 11 = 589.
  TFighter F(1, 1000, 243, +1);
  TRect R;
  F.GetBounds(R);
  EXPECT_EQ(R.Left, 589) << "no point is left of 600";
  EXPECT_GT(R.Right, 1000);

  // The other edges work alike: the right one starts at 0 and gives 0 + 11, the top one starts at
  // 250 and gives 250 - 11.
  TFighter Low(1, -500, 400, +1);
  Low.GetBounds(R);
  EXPECT_EQ(R.Right, 11) << "no point is right of 0";
  EXPECT_EQ(R.Top, 239) << "no point is above 250";
}

TEST_F(FighterTest, ReanchorCarriesTheBodyDisplacementIntoTheOrigin) {
  // Body centres at positions 0..3: 0, 5, 12, 20 (top and bottom equal).
  AddBodyPhase("Slide", {{0, 0}, {5, 5}, {12, 12}, {20, 20}});
  TFighter F(1, 200, 243, +1);
  F.SetPhase("Slide");

  // At position 0 the last position is measured against the first.
  F.Reanchor();
  EXPECT_EQ(F.X, 220);
  EXPECT_EQ(F.PosIndex, 0);
  EXPECT_EQ(F.Pos, F.Phase->Positions[0]);

  // The expected step is 12, the distance of position 2 from the first position's centre at 0, and
  // not the 7 pixels from position 1. It adds to the 220 reached above.
  F.SetPos(2);
  F.Pos.Points[ptHead].X = 99;  // the working copy is reloaded
  F.Reanchor();
  EXPECT_EQ(F.X, 232);
  EXPECT_EQ(F.PosIndex, 2);
  EXPECT_EQ(F.Pos, F.Phase->Positions[2]);

  // Facing and scale apply: facing -1 moves the origin the other way.
  TFighter G(1, 200, 243, -1);
  G.SetPhase("Slide");
  G.SetPos(1);
  G.Reanchor();
  EXPECT_EQ(G.X, 195);
}

TEST_F(FighterTest, UnknownStateKeepsTheNumberButNotThePose) {
  TFighter F(1, 265, 243, -1);
  // The figure is put at position 2 of another phase first, so a reset to position 0 by the
  // failing call would show.
  F.SetState(Cick);
  F.SetPos(2);
  const PPhase Before = F.Phase;
  const TPhasePosition Pose = F.Pos;
  try {
    F.SetState(27);
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Unknown fighter state");
  }
  // The number is stored before the lookup fails, so after the exception State and Phase no longer
  // belong together.
  EXPECT_EQ(F.State, 27);
  EXPECT_EQ(F.Phase, Before);
  EXPECT_EQ(F.PosIndex, 2);
  EXPECT_EQ(F.Pos, Pose);
  EXPECT_THROW(F.SetState(255), Exception);
}

TEST_F(FighterTest, ChangingStateRestartsThePhaseButNotTheStepTick) {
  ManualClock Clock(1000);
  TFighter F(1, 265, 243, -1);
  F.SetState(PunchLeft);
  F.SetPos(3);
  F.StepTick = 1234;
  // The clock moves on so that a new stamp, 9000, could not be mistaken for the 1234 that must
  // stay.
  Clock.Set(9000);
  F.SetState(PunchLeft);
  EXPECT_EQ(F.PosIndex, 0);
  EXPECT_EQ(F.Pos, F.Phase->Positions[0]);
  F.SetPhase("Cick");
  EXPECT_EQ(F.StepTick, 1234u);
}

TEST_F(FighterTest, SetPhaseClearsOnlyTheLimbLatches) {
  TFighter F(1, 265, 243, -1);
  const uint32_t Others = lkPunch | lkJump | ckLeft | ckJumpCickNext;
  F.KeyFlags = Others | lkLimb1 | lkLimb2;
  F.Hold[0] = 3;
  F.SetPhase("Cick");
  EXPECT_EQ(F.KeyFlags, Others);
  EXPECT_EQ(F.Hold[0], 3);
}

TEST_F(FighterTest, SetPhaseWithAMissingNameLeavesTheFigureAsItWas) {
  TFighter F(1, 265, 243, -1);
  F.SetPhase("PunchLeft");
  F.SetPos(2);
  F.KeyFlags = lkLimb1;
  const PPhase Before = F.Phase;
  const TPhasePosition Pose = F.Pos;
  F.SetPhase("NoSuchPhase");
  // The second name differs from a stored one only in case, so the lookup must be case-sensitive.
  F.SetPhase("punchleft");
  EXPECT_EQ(F.Phase, Before);
  EXPECT_EQ(F.PosIndex, 2);
  EXPECT_EQ(F.Pos, Pose);
  EXPECT_EQ(F.KeyFlags, lkLimb1);
}

TEST_F(FighterTest, NextAndPrevStopAtTheEndsOfThePhase) {
  TFighter F(1, 265, 243, -1);  // BasicPos: 3 positions
  F.PrevPos();
  EXPECT_EQ(F.PosIndex, 0);
  F.NextPos();
  EXPECT_EQ(F.PosIndex, 1);
  EXPECT_EQ(F.Pos, F.Phase->Positions[1]);
  F.NextPos();
  // This extra call is made at the last position, 2, and must neither wrap to 0 nor run past the
  // array.
  F.NextPos();
  EXPECT_EQ(F.PosIndex, 2);
  EXPECT_EQ(F.Pos, F.Phase->Positions[2]);
  F.PrevPos();
  EXPECT_EQ(F.PosIndex, 1);
  EXPECT_EQ(F.Pos, F.Phase->Positions[1]);
}

TEST_F(FighterTest, SetPosCopiesTheStoredPositionWithItsTime) {
  TFighter F(1, 265, 243, -1);
  F.SetPhase("PunchLeft");
  // This changes the figure's working copy alone. SetPos overwrites the copy, so the edit is lost
  // and the library keeps its own point.
  F.Pos.Points[ptRHand] = TPoint{77, 77};
  F.SetPos(4);
  EXPECT_EQ(F.Pos, F.Phase->Positions[4]);
  EXPECT_EQ(F.Pos.Time, 10);
}

TEST_F(FighterTest, ShiftAllMovesEveryPointAndStoresThePosition) {
  TFighter F(1, 265, 243, -1);
  F.SetPhase("PunchLeft");
  F.SetPos(1);
  // Both positions are copied by value, because ShiftAll writes into the phase and a reference
  // would follow the change.
  const TPhasePosition Before = F.Phase->Positions[1];
  const TPhasePosition Neighbour = F.Phase->Positions[2];
  F.Pos.Time = 777;  // an edited time goes into the phase with the points
  F.ShiftAll(3, 2);
  for (int32_t I = 0; I < PointCount; ++I) {
    EXPECT_EQ(F.Pos.Points[I].X, Before.Points[I].X + 3);
    // A positive second argument lowers local y, which moves the figure down on the screen.
    EXPECT_EQ(F.Pos.Points[I].Y, Before.Points[I].Y - 2);
  }
  EXPECT_EQ(F.Phase->Positions[1], F.Pos);
  EXPECT_EQ(F.Phase->Positions[1].Time, 777);
  EXPECT_EQ(F.Phase->Positions[2], Neighbour);
}

TEST_F(FighterTest, WalksChooseForwardOrBackwardByFacing) {
  struct Case {
    int32_t Facing;
    bool Left;
    uint8_t State;
  };
  // The state names are relative to the figure: MoveLeft is the step forward and MoveRight the
  // step back. A figure with facing -1 looks to the right, so walking left is a step back and
  // plays MoveRight.
  const Case Cases[] = {
      {-1, true, MoveRight},
      {+1, true, MoveLeft},
      {-1, false, MoveLeft},
      {+1, false, MoveRight},
  };
  for (const Case& C : Cases) {
    TFighter F(1, 265, 243, C.Facing);
    if (C.Left) {
      F.WalkLeft();
    } else {
      F.WalkRight();
    }
    EXPECT_EQ(F.State, C.State) << "facing " << C.Facing << (C.Left ? " left" : " right");
    EXPECT_EQ(F.Phase->Name, StatePhaseNames[C.State]);
  }
}

TEST_F(FighterTest, SetOriginMovesOnlyTheOrigin) {
  TFighter F(1, 265, 243, -1);
  // The pose is held in local coordinates, so moving the origin must leave its points alone.
  const TPhasePosition Pose = F.Pos;
  F.SetOrigin(10, 20);
  EXPECT_EQ(F.X, 10);
  EXPECT_EQ(F.Y, 20);
  EXPECT_EQ(F.Pos, Pose);
}

}  // namespace

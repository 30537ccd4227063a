// The fighter states, hit tests and reanchoring lean on relations inside the
// built-in poses. These tests hold the shipped text to them, so a pose edit
// that breaks one fails here rather than as a figure that pops or a blow that
// never lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fighter/fighter.h"
#include "shared/phases.h"

namespace {

class PhaseDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Lib = std::make_unique<TPhaseLib>(); }
  static void TearDownTestSuite() { Lib.reset(); }

  // The phase of that name; a missing one fails the test at the caller.
  static const TPhase& Get(const std::string& Name) {
    static const TPhase Empty;
    const PPhase P = Lib->Find(Name);
    EXPECT_NE(P, nullptr) << Name;
    return P ? *P : Empty;
  }

  static std::unique_ptr<TPhaseLib> Lib;
};
std::unique_ptr<TPhaseLib> PhaseDataTest::Lib;

struct TMid {
  double X, Y;
};

// The middle of the body line, taken as a real number: travel is exact to the half.
TMid BodyMid(const TPhasePosition& P) {
  return {(P.Points[ptTop].X + P.Points[ptBottom].X) / 2.0,
          (P.Points[ptTop].Y + P.Points[ptBottom].Y) / 2.0};
}

bool SamePose(const TPoint (&A)[PointCount], const TPoint (&B)[PointCount]) {
  return std::equal(std::begin(A), std::end(A), std::begin(B));
}

bool IsNewPositionPose(const TPhasePosition& P) { return SamePose(P.Points, NewPositionPose); }

std::string PoseName(const TPhase& Ph, int32_t I) {
  return Ph.Name + " position " + std::to_string(I);
}

double Dist(const TPoint& A, const TPoint& B) {
  return std::hypot(A.X - B.X, A.Y - B.Y);
}

TEST_F(PhaseDataTest, EveryFighterStateFindsItsPhase) {
  for (int32_t S = 0; S < StateCount; ++S)
    EXPECT_NE(Lib->Find(StatePhaseNames[S]), nullptr) << StatePhaseNames[S];
}

// A jump turns into a jump kick at the same index, so both must agree
// wherever the kick is not drawn.
TEST_F(PhaseDataTest, JumpCickIsJumpUpOutsideTheKick) {
  const TPhase& Up = Get("JumpUp");
  const TPhase& Kick = Get("JumpCick");
  ASSERT_EQ(Up.Number, 9);
  ASSERT_EQ(Kick.Number, Up.Number);
  for (int32_t I = 0; I < Up.Number; ++I) {
    EXPECT_EQ(Kick.Positions[I].Time, Up.Positions[I].Time) << I;
    if (I <= 2 || I >= 7) {
      EXPECT_EQ(Kick.Positions[I], Up.Positions[I]) << I;
    }
  }
}

TEST_F(PhaseDataTest, PositionsTheStateHandlersActOnExist) {
  EXPECT_GT(Get("CickUp").Number, 3);         // its only hit check
  EXPECT_GT(Get("CickBodyDrop1").Number, 6);  // the "drop" sound
}

// A phase that follows another starts where that one left the pose.
TEST_F(PhaseDataTest, FollowingPhasesContinueThePose) {
  struct TCase {
    const char* Phase;
    bool Last;  // its last position, else its first
    const char* Meets;  // the one position of this phase; null for NewPositionPose
  } Cases[] = {
      {"Crouch", true, "Crouching"},     {"Rise", false, "Crouching"},
      {"CickCrouch", false, "Crouching"}, {"CickCrouch", true, "Crouching"},
      {"BlockTop", true, "BlockingTop"}, {"Rise", true, nullptr},
      {"PunchLeft", true, nullptr},      {"Cick", true, nullptr},
      {"CickUp", true, nullptr},
  };
  for (const TCase& C : Cases) {
    const TPhase& P = Get(C.Phase);
    ASSERT_GT(P.Number, 0) << C.Phase;
    const TPhasePosition& Pos = C.Last ? P.Positions.back() : P.Positions.front();
    if (C.Meets) {
      const TPhase& M = Get(C.Meets);
      ASSERT_EQ(M.Number, 1) << C.Meets;
      EXPECT_TRUE(SamePose(Pos.Points, M.Positions[0].Points)) << C.Phase << (C.Last ? " last" : " first");
    } else {
      EXPECT_TRUE(IsNewPositionPose(Pos)) << C.Phase << " last";
    }
  }
}

TEST_F(PhaseDataTest, ExactlyTheNamedPhasesStartFromNewPositionPose) {
  const std::set<std::string> Starts = {"Crouch",  "Punch_LeftUp", "JumpForward", "JumpBackward",
                                        "BlockTop", "Cick",        "CickUp",      "TurnRight",
                                        "CickBackward", "WinnerPhase"};
  for (int32_t I = 0; I < Lib->Count(); ++I) {
    const PPhase P = Lib->Items(I);
    EXPECT_EQ(IsNewPositionPose(P->Positions[0]), Starts.count(P->Name) == 1) << P->Name;
  }
}

// BasicPos comes on with the facing already negated: the turn must end as
// the standing pose seen from the other side, or the figure jumps.
TEST_F(PhaseDataTest, TurnEndsAsTheStandingPoseMirrored) {
  const TPhase& Turn = Get("TurnRight");
  ASSERT_GT(Turn.Number, 0);
  const TPhasePosition& Last = Turn.Positions.back();
  for (int32_t K = 0; K < PointCount; ++K) {
    EXPECT_EQ(Last.Points[K].X, -NewPositionPose[K].X) << K;
    EXPECT_EQ(Last.Points[K].Y, NewPositionPose[K].Y) << K;
  }
}

// The game moves the figure by fixed amounts after walks and jumps, and by
// this travel after a knock-back, so the body must end where they expect.
TEST_F(PhaseDataTest, BodyTravelsAsTheGameMovesTheFigure) {
  struct TCase {
    const char* Phase;
    double DX, DY;
    bool EndsStanding;
  } Cases[] = {
      {"MoveLeft", -17.5, 0, true},      {"MoveRight", 17, 0.5, true},
      {"JumpForward", -196.5, -3.5, true}, {"JumpBackward", 101, 0, true},
      {"CickHeadDamage", 6.5, 0, true},  {"CickBodyDrop1", 268.5, -48.5, false},
      {"LooserDrop", 26.5, -47.5, false},
  };
  for (const TCase& C : Cases) {
    const TPhase& P = Get(C.Phase);
    ASSERT_GT(P.Number, 1) << C.Phase;
    const TMid A = BodyMid(P.Positions.front());
    const TMid B = BodyMid(P.Positions.back());
    EXPECT_EQ(B.X - A.X, C.DX) << C.Phase;
    EXPECT_EQ(B.Y - A.Y, C.DY) << C.Phase;
    const TPhasePosition& L = P.Positions.back();
    if (C.EndsStanding) {
      EXPECT_LE(std::max(L.Points[ptLFoot].Y, L.Points[ptRFoot].Y), 1) << C.Phase;
      EXPECT_GE(L.Points[ptHead].Y, 70) << C.Phase;
    }
  }
  EXPECT_EQ(BodyMid(Get("CickBodyDrop1").Positions.back()).Y, 0);
  EXPECT_EQ(BodyMid(Get("LooserDrop").Positions.back()).Y, 1);
}

TEST_F(PhaseDataTest, LooserLieHoldsNearlyThePoseTheDropEndsIn) {
  const TPhase& Drop = Get("LooserDrop");
  const TPhase& Lie = Get("LooserLie");
  ASSERT_GT(Drop.Number, 0);
  ASSERT_EQ(Lie.Number, 1);
  for (int32_t K = 0; K < PointCount; ++K)
    EXPECT_LE(Dist(Lie.Positions[0].Points[K], Drop.Positions.back().Points[K]), 4.0) << K;
}

// The most forward place of the striking point decides the distance a blow
// lands at; it must be reached once, at the position named.
TEST_F(PhaseDataTest, BlowsReachTheirPlaceAtTheirPosition) {
  struct TCase {
    const char* Phase;
    int32_t Point;
    TPoint Place;
    int32_t At;
  } Cases[] = {
      {"PunchLeft", ptRHand, {-44, 54}, 2}, {"Punch_LeftUp", ptRHand, {-43, 73}, 2},
      {"Cick", ptRFoot, {-46, 49}, 3},      {"CickUp", ptRFoot, {-44, 68}, 3},
      {"CickCrouch", ptRFoot, {-45, 32}, 2}, {"JumpCick", ptLFoot, {-42, 85}, 5},
  };
  for (const TCase& C : Cases) {
    const TPhase& P = Get(C.Phase);
    ASSERT_GT(P.Number, C.At) << C.Phase;
    EXPECT_EQ(P.Positions[C.At].Points[C.Point], C.Place) << C.Phase;
    for (int32_t I = 0; I < P.Number; ++I)
      if (I != C.At) {
        EXPECT_GT(P.Positions[I].Points[C.Point].X, C.Place.X) << PoseName(P, I);
      }
  }
}

TEST_F(PhaseDataTest, HeadsRiseAndSinkToTheirHeights) {
  for (const TPhasePosition& Pos : Get("BasicPos").Positions) {
    EXPECT_GE(Pos.Points[ptHead].Y, 77);
    EXPECT_LE(Pos.Points[ptHead].Y, 78);
  }
  struct TCase {
    const char* Phase;
    int32_t Top;
    int32_t At;
  } Cases[] = {{"JumpUp", 118, 5}, {"JumpCick", 124, 5}, {"JumpForward", 138, 2},
               {"JumpBackward", 115, 2}, {"Crouching", 46, 0}};
  for (const TCase& C : Cases) {
    const TPhase& P = Get(C.Phase);
    ASSERT_GT(P.Number, C.At) << C.Phase;
    EXPECT_EQ(P.Positions[C.At].Points[ptHead].Y, C.Top) << C.Phase;
    for (const TPhasePosition& Pos : P.Positions) EXPECT_LE(Pos.Points[ptHead].Y, C.Top) << C.Phase;
  }
}

// Nothing below the ground line, nothing out of the top of the 250-pixel arena.
TEST_F(PhaseDataTest, PosesStayBetweenGroundAndArenaTop) {
  for (int32_t Ph = 0; Ph < Lib->Count(); ++Ph) {
    const TPhase& P = *Lib->Items(Ph);
    for (int32_t I = 0; I < P.Number; ++I)
      for (const TPoint& Q : P.Positions[I].Points) {
        EXPECT_GE(Q.Y, 0) << PoseName(P, I);
        EXPECT_LE(Q.Y, 140) << PoseName(P, I);
      }
  }
}

// A broken knot shows as a limb that suddenly grows or shrinks. Whole limbs
// keep within a quarter of their standing length; single bones may bend out
// of the side view by half, or stretch to twice, as the given punch does.
TEST_F(PhaseDataTest, LimbsKeepTheirLengthsFromPoseToPose) {
  struct TLimb {
    const char* Name;
    std::vector<int32_t> Chain;
  };
  const TLimb Limbs[] = {
      {"neck", {ptHead, ptTop}},
      {"body", {ptTop, ptBottom}},
      {"left arm", {ptTop, ptLElbow, ptLHand}},
      {"right arm", {ptTop, ptRElbow, ptRHand}},
      {"left leg", {ptBottom, ptLKnee, ptLFoot}},
      {"right leg", {ptBottom, ptRKnee, ptRFoot}},
  };
  const TPhasePosition& Stand = Get("BasicPos").Positions.at(0);
  auto Length = [](const TPhasePosition& P, const std::vector<int32_t>& C, size_t From,
                   size_t To) {
    double L = 0;
    for (size_t K = From; K < To; ++K) L += Dist(P.Points[C[K]], P.Points[C[K + 1]]);
    return L;
  };
  // Left and right limbs share one standing length: the sides swap roles in walks.
  auto Reference = [&](size_t Limb, size_t From, size_t To) {
    if (Limb < 2) return Length(Stand, Limbs[Limb].Chain, From, To);
    const size_t Pair = Limb % 2 == 0 ? Limb + 1 : Limb - 1;
    return (Length(Stand, Limbs[Limb].Chain, From, To) +
            Length(Stand, Limbs[Pair].Chain, From, To)) / 2;
  };
  for (int32_t Ph = 0; Ph < Lib->Count(); ++Ph) {
    const TPhase& P = *Lib->Items(Ph);
    for (int32_t I = 0; I < P.Number; ++I)
      for (size_t L = 0; L < std::size(Limbs); ++L) {
        const auto& C = Limbs[L].Chain;
        const double Whole = Length(P.Positions[I], C, 0, C.size() - 1) /
                             Reference(L, 0, C.size() - 1);
        EXPECT_NEAR(Whole, 1.0, 0.25) << PoseName(P, I) << ": " << Limbs[L].Name;
        for (size_t K = 0; K + 1 < C.size(); ++K) {
          const double Bone = Length(P.Positions[I], C, K, K + 1) / Reference(L, K, K + 1);
          EXPECT_GE(Bone, 0.5) << PoseName(P, I) << ": " << Limbs[L].Name << " bone " << K;
          EXPECT_LE(Bone, 2.0) << PoseName(P, I) << ": " << Limbs[L].Name << " bone " << K;
        }
      }
  }
}

}  // namespace

// The key bit set with its hold counters, and the nine key predicates.
#include <gtest/gtest.h>

#include <memory>

#include "fighter/fighter.h"

namespace {

using Predicate = bool (TFighter::*)() const;

// Ties one predicate to both of its possible inputs, so a single loop can check the human branch
// and the computer branch through the same pointer to member.
struct PredicateKey {
  const char* Name;
  Predicate Ask;
  int32_t KeyIndex;  // entry of the key table
  uint32_t Bit;      // the computer's key bit
};

// The tests compare row addresses (&Q == &P) to decide which predicate should answer, so loops
// over this table must take its rows by reference. A copied row would have another address and
// match nothing.
const PredicateKey Predicates[] = {
    {"PunchLeftKey", &TFighter::PunchLeftKey, kiPunchLeft, ckPunch},
    {"PunchLeftUpKey", &TFighter::PunchLeftUpKey, kiPunchLeftUp, ckPunchUp},
    {"CickLeftKey", &TFighter::CickLeftKey, kiCickLeft, ckCick},
    {"CickLeftUpKey", &TFighter::CickLeftUpKey, kiCickLeftUp, ckCickUp},
    {"JumpKey", &TFighter::JumpKey, kiJump, ckJump},
    {"CrouchKey", &TFighter::CrouchKey, kiCrouch, ckCrouch},
    {"LeftKey", &TFighter::LeftKey, kiMoveLeft, ckLeft},
    {"RightKey", &TFighter::RightKey, kiMoveRight, ckRight},
    {"BlockKey", &TFighter::BlockKey, kiBlock, ckBlock},
};

// Key table, game state and phase library are globals, so SetUp gives them known values and
// TearDown puts them back. Otherwise a key left down would leak into the next test.
class FighterKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PhaseLib = new TPhaseLib();
    Player1Keys = TKeyTable{};
    // The predicates answer only while this is gsFighting. Without it the tests that expect true
    // would fail whatever keys are down.
    GameState = gsFighting;
    F = std::make_unique<TFighter>(1, 265, 243, -1);
  }
  void TearDown() override {
    // The figure goes first, so that it does not outlive the library it was built with.
    F.reset();
    Player1Keys = TKeyTable{};
    GameState = gsNoFight;
    delete PhaseLib;
    PhaseLib = nullptr;
  }
  // Writes player 1's table only, which is the one F reads. Other entries keep their value, so
  // calls add up until the table is cleared.
  static void Hold(int32_t KeyIndex, bool Down) { Player1Keys[KeyIndex].Pressed = Down; }
  // One computer step ages all nine keys first.
  void Step() { F->Release(ComputerKeysMask); }

  std::unique_ptr<TFighter> F;
};

TEST_F(FighterKeysTest, IsPressedIsTrueWhenAnyBitOfTheMaskIsSet) {
  F->Press(lkCick, 0);
  EXPECT_TRUE(F->IsPressed(lkCick));
  EXPECT_TRUE(F->IsPressed(lkPunch | lkCick | ckLeft));
  EXPECT_FALSE(F->IsPressed(lkPunch | ckLeft));
  EXPECT_FALSE(F->IsPressed(0));
}

TEST_F(FighterKeysTest, PressLoadsCountersOnlyForComputerKeys) {
  // Of the four bits only ckLeft and ckCickUp are computer keys. Their counters are Hold[0] and
  // Hold[8], and the other seven must stay at 0.
  F->Press(ckLeft | ckCickUp | lkJump | ckJumpCickNext, 3);
  EXPECT_EQ(F->KeyFlags, ckLeft | ckCickUp | lkJump | ckJumpCickNext);
  for (int32_t K = 0; K < ComputerKeyCount; ++K)
    EXPECT_EQ(F->Hold[K], (K == 0 || K == 8) ? 3 : 0) << K;
  F->Press(ckLeft, 1);  // pressing again loads the counter anew
  EXPECT_EQ(F->Hold[0], 1);
  EXPECT_EQ(F->Hold[8], 3);
}

TEST_F(FighterKeysTest, ReleaseClearsLatchesAndFlagsAtOnce) {
  F->Press(lkPunch | lkLimb1 | lkLimb2 | ckCrouchCickNext | ckBlock, 2);
  // lkJump was not set, so naming it changes nothing. ckBlock is not named, so both its bit and
  // its counter Hold[4] survive.
  F->Release(lkPunch | lkLimb1 | lkLimb2 | ckCrouchCickNext | lkJump);
  EXPECT_EQ(F->KeyFlags, ckBlock);
  EXPECT_EQ(F->Hold[4], 2) << "a release without the key's bit leaves its counter";
}

TEST_F(FighterKeysTest, ComputerKeysAgeThroughTheirCounters) {
  F->Computer = true;
  // The counter goes 3, 2, 1, 0 over three calls of Step, and the bit falls when it reaches 0.
  // ckJumpCickNext has no counter and is not in the mask Step releases.
  F->Press(ckJump | ckJumpCickNext, 3);
  // Pressed for three steps: the one that pressed it and two more.
  EXPECT_TRUE(F->JumpKey());
  Step();
  EXPECT_TRUE(F->JumpKey());
  Step();
  EXPECT_TRUE(F->JumpKey());
  Step();
  EXPECT_FALSE(F->JumpKey());
  EXPECT_EQ(F->Hold[2], 0);
  Step();
  EXPECT_FALSE(F->JumpKey());
  EXPECT_TRUE(F->IsPressed(ckJumpCickNext)) << "a follow-up flag stays until named";
  F->Release(ckJumpCickNext);
  EXPECT_EQ(F->KeyFlags, 0u);
}

// Both values give the same life: 1 drops to 0 and clears the bit, while 0 is already at the end
// and clears it too. A key therefore lasts at least until the next step.
TEST_F(FighterKeysTest, KeysHeldForZeroOrOneStepVanishAtTheNextStep) {
  F->Press(ckPunch, 0);
  F->Press(ckCick, 1);
  EXPECT_TRUE(F->IsPressed(ckPunch));
  EXPECT_TRUE(F->IsPressed(ckCick));
  Step();
  EXPECT_FALSE(F->IsPressed(ckPunch | ckCick));
  EXPECT_EQ(F->Hold[5], 0);
  EXPECT_EQ(F->Hold[7], 0);
}

TEST_F(FighterKeysTest, ReleasingAComputerKeyAtZeroClearsItsBit) {
  F->KeyFlags = ckRight;  // set without a counter
  F->Release(ckRight);
  EXPECT_EQ(F->KeyFlags, 0u);
  EXPECT_EQ(F->Hold[1], 0);
  F->Release(ckRight);
  EXPECT_EQ(F->Hold[1], 0) << "a counter never goes below 0";
}

// Others is pressed with 0 steps yet outlives the computer keys, because a bit goes only when a
// release names it. The computer keys count 2, 1, 0 and vanish at the second step.
TEST_F(FighterKeysTest, AgingTheComputerKeysLeavesTheOtherBits) {
  const uint32_t Others = lkPunch | lkPunchUp | lkCick | lkCickUp | lkLimb1 | lkLimb2 | lkJump |
                          ckJumpCickNext | ckCrouchCickNext;
  F->Press(Others, 0);
  F->Press(ComputerKeysMask, 2);
  Step();
  EXPECT_EQ(F->KeyFlags, Others | ComputerKeysMask);
  Step();
  EXPECT_EQ(F->KeyFlags, Others);
}

TEST_F(FighterKeysTest, NoPredicateAnswersOutsideAFight) {
  for (int32_t K = 0; K < ActionCount; ++K) Hold(K, true);
  for (uint8_t State : {gsNoFight, gsCountdown, gsDecided}) {
    GameState = State;
    for (bool Computer : {false, true}) {
      F->Computer = Computer;
      // Gives the computer branch every key bit, as the loop above gave the human branch every
      // key, so the game state is what keeps the answers false.
      F->KeyFlags = Computer ? ComputerKeysMask : 0;
      for (const PredicateKey& P : Predicates)
        EXPECT_FALSE((F.get()->*P.Ask)()) << P.Name << " in state " << int{State};
    }
  }
}

TEST_F(FighterKeysTest, EachHumanPredicateReadsItsOwnKey) {
  for (const PredicateKey& P : Predicates) {
    // Clearing the table first leaves one key down per pass. Keys left from earlier passes would
    // answer too, or cancel their opposite.
    Player1Keys = TKeyTable{};
    Hold(P.KeyIndex, true);
    for (const PredicateKey& Q : Predicates)
      EXPECT_EQ((F.get()->*Q.Ask)(), &Q == &P) << Q.Name << " with " << P.Name << " held";
  }
}

TEST_F(FighterKeysTest, EachComputerPredicateReadsItsOwnBitAndIgnoresTheKeyTable) {
  F->Computer = true;
  for (int32_t K = 0; K < ActionCount; ++K) Hold(K, true);
  for (const PredicateKey& P : Predicates) {
    // Assigned rather than pressed, so the bit of the previous pass is gone and no counter is
    // involved.
    F->KeyFlags = P.Bit;
    for (const PredicateKey& Q : Predicates)
      EXPECT_EQ((F.get()->*Q.Ask)(), &Q == &P) << Q.Name << " with bit of " << P.Name;
  }
}

// With both keys of a pair down neither predicate answers, so left with right gives no walk, and
// jump with crouch gives neither move.
TEST_F(FighterKeysTest, OpposingHumanKeysCancelEachOther) {
  Hold(kiMoveLeft, true);
  Hold(kiMoveRight, true);
  EXPECT_FALSE(F->LeftKey());
  EXPECT_FALSE(F->RightKey());
  Hold(kiJump, true);
  Hold(kiCrouch, true);
  EXPECT_FALSE(F->JumpKey());
  EXPECT_FALSE(F->CrouchKey());
}

TEST_F(FighterKeysTest, ComputerKeysKnowNoExclusions) {
  F->Computer = true;
  // A hold of 0 still sets the bits at once. Cancelling opposite keys belongs to the human branch
  // alone, so all four answer.
  F->Press(ckLeft | ckRight | ckJump | ckCrouch, 0);
  EXPECT_TRUE(F->LeftKey());
  EXPECT_TRUE(F->RightKey());
  EXPECT_TRUE(F->JumpKey());
  EXPECT_TRUE(F->CrouchKey());
}

// A latch makes a held key count once. Starting the action sets it, the end of the action leaves
// it set, and only a release after the key was up lets the same key answer again.
TEST_F(FighterKeysTest, LatchedKeysActOncePerPress) {
  struct Latched {
    Predicate Ask;
    int32_t KeyIndex;
    uint32_t Latch;
  };
  const Latched Cases[] = {
      {&TFighter::PunchLeftKey, kiPunchLeft, lkPunch},
      {&TFighter::PunchLeftUpKey, kiPunchLeftUp, lkPunchUp},
      {&TFighter::CickLeftKey, kiCickLeft, lkCick},
      {&TFighter::CickLeftUpKey, kiCickLeftUp, lkCickUp},
      {&TFighter::JumpKey, kiJump, lkJump},
  };
  for (const Latched& C : Cases) {
    Player1Keys = TKeyTable{};
    F->KeyFlags = 0;
    Hold(C.KeyIndex, true);
    EXPECT_TRUE((F.get()->*C.Ask)()) << C.Latch;
    F->Press(C.Latch, 0);  // the action starts
    EXPECT_FALSE((F.get()->*C.Ask)()) << "held after the action started " << C.Latch;
    F->SetState(BasicPos);  // the action ended; the key is still down
    EXPECT_FALSE((F.get()->*C.Ask)()) << C.Latch;
    Hold(C.KeyIndex, false);
    F->Release(C.Latch);  // an update saw the key up
    EXPECT_FALSE((F.get()->*C.Ask)());
    Hold(C.KeyIndex, true);
    EXPECT_TRUE((F.get()->*C.Ask)()) << "pressed anew " << C.Latch;
  }
}

TEST_F(FighterKeysTest, HeldMovesAndBlockActWithoutALatch) {
  Hold(kiBlock, true);
  Hold(kiMoveLeft, true);
  Hold(kiCrouch, true);
  // All five latches are set, yet the three held keys still answer, since block, walk and crouch
  // have no latch and are meant to repeat while down.
  F->Press(lkPunch | lkPunchUp | lkCick | lkCickUp | lkJump, 0);
  EXPECT_TRUE(F->BlockKey());
  EXPECT_TRUE(F->LeftKey());
  EXPECT_TRUE(F->CrouchKey());
}

TEST_F(FighterKeysTest, ComputerPredicatesIgnoreTheLatches) {
  F->Computer = true;
  // These latches would silence a human's punch and jump. The computer branch looks at the ck bits
  // alone, where the hold counter limits a press.
  F->Press(lkPunch | lkJump, 0);
  F->Press(ckPunch | ckJump, 3);
  EXPECT_TRUE(F->PunchLeftKey());
  EXPECT_TRUE(F->JumpKey());
}

TEST_F(FighterKeysTest, PlayerTwoReadsItsOwnTable) {
  TFighter Second(2, 335, 243, +1);
  // The fixture resets only player 1's table, so this test clears player 2's both before use and
  // at its end.
  Player2Keys = TKeyTable{};
  Hold(kiPunchLeft, true);
  EXPECT_FALSE(Second.PunchLeftKey());
  Player2Keys[kiPunchLeft].Pressed = true;
  EXPECT_TRUE(Second.PunchLeftKey());
  Player2Keys = TKeyTable{};
}

}  // namespace

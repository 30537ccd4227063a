// The computer player: once a frame it ages and presses the figure's computer
// keys, which the state handlers then read like a human's keys.
#include <cmath>
#include <cstdlib>

#include "fighter/fighter.h"
#include "platform/random.h"

namespace {

// Action codes of a choice list.
constexpr uint8_t acPunch = 0;
constexpr uint8_t acPunchUp = 1;
constexpr uint8_t acCick = 2;
constexpr uint8_t acCickUp = 3;
constexpr uint8_t acJumpCick = 4;
constexpr uint8_t acCickThenCrouchCick = 5;
constexpr uint8_t acBlock = 6;
constexpr uint8_t acCrouch = 7;
constexpr uint8_t acJumpAway = 8;
constexpr uint8_t FirstNonAttack = acBlock;

constexpr uint8_t HoldOneFrame = 0;
constexpr uint8_t HoldThreeFrames = 3;

constexpr int32_t FarAway = 300;       // beyond this the figure jumps toward the other
constexpr int32_t CloseEnough = 55;    // within this it stops walking
constexpr int32_t AttackReach = 60;    // skills 0, 1 and 3 attack at most this far
constexpr int32_t Skill2Reach = 63;    // skill 2 attacks below this
constexpr int32_t ThreatReach = 64;    // an attack further away is no threat
constexpr int32_t CornerWidth = 40;
constexpr int32_t CornerCloseness = 80;
constexpr uint32_t Skill3Cooldown = 500;
constexpr uint32_t Skill2Cooldown = 300;
constexpr uint32_t RegenInterval = 2000;

bool IsAttack(uint8_t S) {
  return S == PunchLeft || S == Punch_LeftUp || S == Cick || S == CickUp || S == CickCrouch ||
         S == JumpCick;
}
bool IsHighAttack(uint8_t S) { return S == Punch_LeftUp || S == CickUp || S == JumpCick; }
bool IsPlainAttack(uint8_t S) { return S == PunchLeft || S == Cick; }

uint32_t Forward(const TFighter& F) { return F.Facing == 1 ? ckLeft : ckRight; }

// Ticks wrap after 49 days; the unsigned difference stays right across the wrap.
uint32_t Since(uint32_t Tick) { return CurrentTick - Tick; }

// Answers to the opponent's crouch kick or high attack while standing idle.
// Stops the routine whenever the situation matched, chosen or not.
bool CounterAttack(TFighter& F) {
  const TFighter& O = *F.Opponent();
  if (O.State == CickCrouch && O.AttackInRange() && F.IsIdle()) {
    const TAiChoice Choices[] = {AiChoice(acBlock, 60), AiChoice(acJumpAway, 40)};
    F.ChooseAction(Choices);
    return true;
  }
  if (IsHighAttack(O.State) && O.AttackInRange() && F.IsIdle()) {
    const TAiChoice Choices[] = {AiChoice(acCrouch, 60), AiChoice(acBlock, 40)};
    F.ChooseAction(Choices);
    return true;
  }
  return false;
}

bool PlainAttackThreat(const TFighter& F) {
  const TFighter& O = *F.Opponent();
  return IsPlainAttack(O.State) && O.AttackInRange() && F.CanAct();
}

}  // namespace

TAiChoice AiChoice(uint8_t Action, int32_t Weight) { return TAiChoice{Action, Weight}; }

// Runs early in the figure's Update, before the pose step and the state handler,
// in every game state: presses outside a fight do nothing, but still stamp the
// attack cooldown.
void TFighter::Think() {
  Release(ComputerKeysMask);
  switch (Skill) {
    case 0: ThinkSkill0(); break;
    case 1: ThinkSkill1(); break;
    case 2: ThinkSkill2(); break;
    case 3: ThinkSkill3(); break;
    default: break;
  }
  if (Skill == 0 && Since(LastRegen) > RegenInterval && Health < FullHealth && Health != 0) {
    Health++;
    LastRegen = CurrentTick;
  }
}

void TFighter::ThinkSkill3() {
  if (HoldTheBlock()) return;
  if (JumpKickFollowUp()) return;
  Approach(false);
  if (Opponent()->State == CickCrouch) {
    Press(ckBlock, HoldOneFrame);
    return;
  }
  if (Distance() > AttackReach || !IsIdle() || Since(LastAttack) <= Skill3Cooldown) return;
  const TAiChoice Choices[] = {AiChoice(acCick, 15), AiChoice(acCickUp, 15),
                               AiChoice(acPunch, 15), AiChoice(acPunchUp, 15),
                               AiChoice(acJumpCick, 10)};
  ChooseAction(Choices);
}

void TFighter::ThinkSkill2() {
  if (HoldTheBlock()) return;
  if (State == Crouching && Opponent()->AttackInRange()) {
    Press(ckCrouch, HoldOneFrame);
    return;
  }
  if (JumpKickFollowUp()) return;
  Approach(true);
  if (CounterAttack(*this)) return;
  if (PlainAttackThreat(*this)) {
    const TAiChoice Choices[] = {AiChoice(acBlock, 70)};
    ChooseAction(Choices);
    return;
  }
  if (Distance() >= Skill2Reach || !IsIdle() || Since(LastAttack) <= Skill2Cooldown) return;
  const TAiChoice Choices[] = {AiChoice(acCick, 15), AiChoice(acCickUp, 25),
                               AiChoice(acPunch, 20), AiChoice(acPunchUp, 20),
                               AiChoice(acJumpCick, 20)};
  ChooseAction(Choices);
}

void TFighter::ThinkSkill1() {
  if (HoldTheBlock()) return;
  if (CrouchKickFollowUp()) return;
  if (CrouchDefence()) return;
  if (JumpKickFollowUp()) return;
  Approach(true);
  if (CounterAttack(*this)) return;
  if (PlainAttackThreat(*this)) {
    Press(ckBlock, HoldOneFrame);
    return;
  }
  if (Distance() > AttackReach || !IsIdle()) return;
  const TAiChoice Choices[] = {AiChoice(acCick, 15),     AiChoice(acCickUp, 15),
                               AiChoice(acPunch, 15),    AiChoice(acPunchUp, 15),
                               AiChoice(acJumpCick, 10), AiChoice(acCickThenCrouchCick, 10)};
  ChooseAction(Choices);
}

void TFighter::ThinkSkill0() {
  if (HoldTheBlock()) return;
  if (CrouchKickFollowUp()) return;
  if (CrouchDefence()) return;
  if (JumpKickFollowUp()) return;
  Approach(true);
  if (CounterAttack(*this)) return;
  if (Distance() > AttackReach || !IsIdle()) return;
  const TAiChoice Choices[] = {AiChoice(acCick, 15),     AiChoice(acCickUp, 15),
                               AiChoice(acPunch, 15),    AiChoice(acPunchUp, 15),
                               AiChoice(acJumpCick, 20), AiChoice(acCickThenCrouchCick, 20)};
  ChooseAction(Choices);
}

void TFighter::ChooseAction(std::span<const TAiChoice> Choices) {
  // nearbyint in the default rounding mode sends an exact half to the even neighbour.
  int32_t V = static_cast<int32_t>(std::nearbyint(Random() * 100));
  for (const TAiChoice& C : Choices) {
    if (V >= C.Weight) {
      V -= C.Weight;
      continue;
    }
    switch (C.Action) {
      case acPunch: Press(ckPunch, HoldOneFrame); break;
      case acPunchUp: Press(ckPunchUp, HoldOneFrame); break;
      case acCick: Press(ckCick, HoldOneFrame); break;
      case acCickUp: Press(ckCickUp, HoldOneFrame); break;
      case acJumpCick: Press(ckJump | ckJumpCickNext, HoldThreeFrames); break;
      case acCickThenCrouchCick: Press(ckCick | ckCrouchCickNext, HoldOneFrame); break;
      case acBlock: Press(ckBlock, HoldOneFrame); break;
      case acCrouch: Press(ckCrouch, HoldOneFrame); break;
      case acJumpAway:
        Press((Facing == 1 ? ckRight : ckLeft) | ckJump, HoldThreeFrames);
        break;
      default: break;
    }
    if (C.Action < FirstNonAttack) LastAttack = CurrentTick;
    return;
  }
}

int32_t TFighter::Distance() const {
  int32_t CX = 0;
  int32_t CY = 0;
  int32_t OX = 0;
  int32_t OY = 0;
  GetCentre(CX, CY);
  Opponent()->GetCentre(OX, OY);
  return std::abs(OX - CX);
}

bool TFighter::Cornered() const {
  int32_t CX = 0;
  int32_t CY = 0;
  GetCentre(CX, CY);
  return (CX < CornerWidth || CX > ArenaWidth - CornerWidth) && Distance() < CornerCloseness;
}

bool TFighter::IsIdle() const { return State < JumpUp; }

bool TFighter::CanAct() const { return IsIdle() || State == Crouching; }

bool TFighter::AttackInRange() const { return IsAttack(State) && Distance() < ThreatReach; }

// A guard already up is kept for as long as the threat lasts.
bool TFighter::HoldTheBlock() {
  if (!IsBlocking() || !Opponent()->AttackInRange()) return false;
  Press(ckBlock, HoldOneFrame);
  return true;
}

bool TFighter::JumpKickFollowUp() {
  if (State != JumpUp || !IsPressed(ckJumpCickNext)) return false;
  Press(ckCick, HoldThreeFrames);
  Release(ckJumpCickNext);
  return true;
}

// Never ends the routine: the figure may still attack or defend after closing in.
void TFighter::Approach(bool JumpWhenCornered) {
  if (State != BasicPos) return;
  if (Distance() > FarAway || (JumpWhenCornered && Cornered()))
    Press(Forward(*this) | ckJump, HoldThreeFrames);
  if (Distance() > CloseEnough && Distance() <= FarAway) Press(Forward(*this), HoldOneFrame);
}

bool TFighter::CrouchKickFollowUp() {
  if (State != Crouching || !IsPressed(ckCrouchCickNext)) return false;
  Press(ckCick, HoldOneFrame);
  Release(ckCrouchCickNext);
  return true;
}

bool TFighter::CrouchDefence() {
  const TFighter& O = *Opponent();
  if (State != Crouching || !O.AttackInRange()) return false;
  Press(ckCrouch, HoldOneFrame);
  if (IsHighAttack(O.State))
    Press(ckCick, HoldThreeFrames);
  else
    Press(ckBlock, HoldOneFrame);
  return true;
}

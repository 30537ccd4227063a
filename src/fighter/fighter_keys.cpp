// The key bit set and the nine key predicates. A human's predicates read the
// player's key table and the one-shot latches; a computer's read the bits its
// computer player pressed. Keys act only while a fight is on.
#include "fighter/fighter.h"

namespace {
// Hold[K] belongs to this bit.
constexpr uint32_t ComputerKeyBit(int32_t K) { return 0x80u << K; }
}  // namespace

void TFighter::Press(uint32_t Mask, uint8_t HoldFor) {
  KeyFlags |= Mask;
  for (int32_t K = 0; K < ComputerKeyCount; ++K)
    if (Mask & ComputerKeyBit(K)) Hold[K] = HoldFor;
}

bool TFighter::IsPressed(uint32_t Mask) const { return (KeyFlags & Mask) != 0; }

void TFighter::Release(uint32_t Mask) {
  KeyFlags &= ~(Mask & ~ComputerKeysMask);
  // A computer key is never cleared at once: it ages through its counter, so
  // a key pressed for h steps stays down that long.
  for (int32_t K = 0; K < ComputerKeyCount; ++K)
    if (Mask & ComputerKeyBit(K)) ReleaseComputerKey(K);
}

void TFighter::ReleaseComputerKey(int32_t K) {
  if (Hold[K] > 0) --Hold[K];
  if (Hold[K] == 0) KeyFlags &= ~ComputerKeyBit(K);
}

bool TFighter::PunchLeftKey() const {
  if (GameState != gsFighting) return false;
  if (Computer) return IsPressed(ckPunch);
  return (*Keys)[kiPunchLeft].Pressed && !IsPressed(lkPunch);
}

bool TFighter::PunchLeftUpKey() const {
  if (GameState != gsFighting) return false;
  if (Computer) return IsPressed(ckPunchUp);
  return (*Keys)[kiPunchLeftUp].Pressed && !IsPressed(lkPunchUp);
}

bool TFighter::CickLeftKey() const {
  if (GameState != gsFighting) return false;
  if (Computer) return IsPressed(ckCick);
  return (*Keys)[kiCickLeft].Pressed && !IsPressed(lkCick);
}

bool TFighter::CickLeftUpKey() const {
  if (GameState != gsFighting) return false;
  if (Computer) return IsPressed(ckCickUp);
  return (*Keys)[kiCickLeftUp].Pressed && !IsPressed(lkCickUp);
}

// Opposing keys held together cancel each other for a human: jump and
// crouch here, left and right below.
bool TFighter::JumpKey() const {
  if (GameState != gsFighting) return false;
  if (Computer) return IsPressed(ckJump);
  const TKeyTable& K = *Keys;
  return K[kiJump].Pressed && !IsPressed(lkJump) && !K[kiCrouch].Pressed;
}

bool TFighter::CrouchKey() const {
  if (GameState != gsFighting) return false;
  if (Computer) return IsPressed(ckCrouch);
  const TKeyTable& K = *Keys;
  return K[kiCrouch].Pressed && !K[kiJump].Pressed;
}

bool TFighter::LeftKey() const {
  if (GameState != gsFighting) return false;
  if (Computer) return IsPressed(ckLeft);
  const TKeyTable& K = *Keys;
  return K[kiMoveLeft].Pressed && !K[kiMoveRight].Pressed;
}

bool TFighter::RightKey() const {
  if (GameState != gsFighting) return false;
  if (Computer) return IsPressed(ckRight);
  const TKeyTable& K = *Keys;
  return K[kiMoveRight].Pressed && !K[kiMoveLeft].Pressed;
}

bool TFighter::BlockKey() const {
  if (GameState != gsFighting) return false;
  if (Computer) return IsPressed(ckBlock);
  return (*Keys)[kiBlock].Pressed;
}

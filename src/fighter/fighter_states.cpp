// The figure's frame update: key latches, the loser's fall, the computer
// player, the pose step, the state handlers and the arena clamp.
#include <cstdlib>

#include "effects/sound.h"
#include "fighter/fighter.h"
#include "platform/tick.h"

namespace {
// Arena pixels a figure's origin moves at the end of a walk cycle and of the
// two long jumps; multiplied by Facing, independent of Scale.
constexpr int32_t WalkStep = 24;
constexpr int32_t JumpForwardDistance = 197;
constexpr int32_t JumpBackwardDistance = 102;
// A forward walk never brings the body centres closer than this.
constexpr int32_t PushOutDistance = 40;
// After a crouch kick the next may start only once this much more has passed.
constexpr uint32_t CrouchKickPause = 300;
// The last position from which a jump can still turn into a jump kick.
constexpr int32_t LastJumpKickPos = 4;
// CickUp's foot reaches out only in this position.
constexpr int32_t CickUpHitPos = 3;
// The position of CickBodyDrop1 in which the figure hits the ground.
constexpr int32_t DropGroundPos = 6;

// CrouchKickTime is the end of the pause, which began CrouchKickPause before
// it. The time since then is an unsigned difference, so the pause lasts the
// same across the tick counter's wrap.
bool CrouchKickPauseOver(const TFighter& F) {
  return CurrentTick - (F.CrouchKickTime - CrouchKickPause) > CrouchKickPause;
}

struct LatchKey {
  uint32_t Latch;
  int32_t Key;
};
constexpr LatchKey LatchKeys[] = {
    {lkPunch, kiPunchLeft}, {lkPunchUp, kiPunchLeftUp}, {lkCick, kiCickLeft},
    {lkCickUp, kiCickLeftUp}, {lkJump, kiJump},
};

int32_t CentreX(const TFighter& F) {
  int32_t CX = 0;
  int32_t CY = 0;
  F.GetCentre(CX, CY);
  return CX;
}

// The two striking limbs of an attack: their hit kinds against the head and
// the body, and their points in the working copy.
struct LimbPair {
  uint8_t HeadKind;
  uint8_t BodyKind;
  int32_t First;   // limb latch 1
  int32_t Second;  // limb latch 2
};
constexpr LimbPair Hands{hkHeadByHand, hkBodyByHand, ptLHand, ptRHand};
constexpr LimbPair Feet{hkHeadByFoot, hkBodyByFoot, ptLFoot, ptRFoot};

// What each attack's blow takes from the other's health, at the head and the
// body; a crouch kick reaches only the body.
struct BlowDamage {
  int32_t Head;
  int32_t Body;
};
constexpr BlowDamage PunchDamage{7, 5};
constexpr BlowDamage HighPunchDamage{4, 3};
constexpr BlowDamage KickDamage{7, 5};  // the high kick's too
constexpr BlowDamage JumpKickDamage{10, 7};
constexpr int32_t CrouchKickDamage = 7;

// Both head checks before the body checks, so a limb that hit the head has its
// latch set and is not tested against the body as well.
void CheckHeadThenBody(TFighter& F, const LimbPair& L, const BlowDamage& D) {
  F.CheckHit(L.HeadKind, F.Pos.Points[L.First], 1, D.Head);
  F.CheckHit(L.HeadKind, F.Pos.Points[L.Second], 2, D.Head);
  F.CheckHit(L.BodyKind, F.Pos.Points[L.First], 1, D.Body);
  F.CheckHit(L.BodyKind, F.Pos.Points[L.Second], 2, D.Body);
}
}  // namespace

// Called by the main loop once per frame, after erasing and before drawing.
void TFighter::Update() {
  // A latch lets its key start another action only once the key was seen up.
  for (const LatchKey& L : LatchKeys) {
    if (IsPressed(L.Latch) && !(*Keys)[L.Key].Pressed) Release(L.Latch);
  }
  if (GameState == gsDecided && State == BasicPos && Health == 0) SetState(LooserDrop);
  if (Computer) Think();
  PhaseDone = false;
  PosChanged = false;
  StepPose();
  switch (State) {
    case BasicPos: DoBasicPos(); break;
    case MoveLeft: DoMoveLeft(); break;
    case MoveRight: DoMoveRight(); break;
    case JumpUp: DoJumpUp(); break;
    case Crouch: DoCrouch(); break;
    case Crouching: DoCrouching(); break;
    case Rise: DoRise(); break;
    case PunchLeft: DoPunchLeft(); break;
    case Punch_LeftUp: DoPunchLeftUp(); break;
    case JumpForward: DoJumpForward(); break;
    case JumpBackward: DoJumpBackward(); break;
    case BlockTop: DoBlockTop(); break;
    case BlockingTop: DoBlockingTop(); break;
    case BlockDown: DoBlockDown(); break;
    case Cick: DoCick(); break;
    case CickUp: DoCickUp(); break;
    case TurnRight: DoTurn(); break;
    case CickCrouch: DoCickCrouch(); break;
    case JumpCick: DoJumpCick(); break;
    case CickHeadDamage:
    case PunchHeadDamage:
    case PunchBodyDamage:
    case CickBodyDrop1: DoDamage(); break;
    case WinnerPhase: DoWinner(); break;
    case WinnerPhaseEnd: DoWinnerEnd(); break;
    case LooserDrop: DoLooserDrop(); break;
    case LooserLie: DoLooserLie(); break;
    default: break;  // an unknown state number runs no handler
  }
  ClampToArena();
}

// One pose step at most, timed by the library's position (an edited time acts
// at once). The time shown so far is an unsigned difference, so a position
// that spans the tick counter's wrap is timed like any other; it is compared
// in 64 bits because Time may be negative. A step sets PosChanged, a wrap
// PhaseDone too; only Update's handlers read them, so the editor's playback
// can use this as it is.
void TFighter::StepPose() {
  const uint32_t Shown = GetTickCount() - StepTick;
  const int64_t Time = Phase->Positions[static_cast<size_t>(PosIndex)].Time;
  if (static_cast<int64_t>(Shown) <= Time) return;
  if (PosIndex + 1 >= Phase->Number) {
    SetPos(0);
    PhaseDone = true;
  } else {
    SetPos(PosIndex + 1);
  }
  PosChanged = true;
  // A fresh reading, not the one Shown was measured from: the new position is
  // timed from the step itself.
  StepTick = GetTickCount();
}

// Measured after the handler, on what will be drawn; only X moves.
void TFighter::ClampToArena() {
  TRect R;
  GetBounds(R);
  if (R.Left < 0) X -= R.Left;
  if (R.Right > ArenaWidth) X -= R.Right - ArenaWidth;
}

void TFighter::DoBasicPos() {
  // Compared with the origin, not the own centre; asks no key, so it also
  // turns the figures between fights.
  const int32_t OX = CentreX(*Opponent());
  if ((Facing == 1 && OX > X) || (Facing == -1 && OX < X)) {
    SetState(TurnRight);
    return;
  }
  if (CrouchKey()) {
    SetState(Crouch);
    return;
  }
  if (PunchLeftKey()) {
    PlayClip(PlayerNo, "cick2");
    SetState(PunchLeft);
    Press(lkPunch, 0);
    return;
  }
  if (PunchLeftUpKey()) {
    PlayClip(PlayerNo, "cick2");
    SetState(Punch_LeftUp);
    Press(lkPunchUp, 0);
    return;
  }
  if (BlockKey()) {
    SetState(BlockTop);
    return;
  }
  if (JumpKey() && (CickLeftKey() || CickLeftUpKey())) {
    PlayClip(PlayerNo, "jump");
    SetState(JumpCick);
    Press(lkJump, 0);
    if (CickLeftKey()) Press(lkCick, 0);
    if (CickLeftUpKey()) Press(lkCickUp, 0);
    return;
  }
  if (CickLeftKey()) {
    PlayClip(PlayerNo, "cick2");
    SetState(Cick);
    Press(lkCick, 0);
    return;
  }
  if (CickLeftUpKey()) {
    PlayClip(PlayerNo, "cick2");
    SetState(CickUp);
    Press(lkCickUp, 0);
    return;
  }
  if (LeftKey()) {
    WalkLeft();
    return;
  }
  if (RightKey()) {
    WalkRight();
    return;
  }
  if (JumpKey()) {
    PlayClip(PlayerNo, "jump");
    SetState(JumpUp);
    Press(lkJump, 0);
  }
}

void TFighter::DoMoveLeft() {
  if (PhaseDone) {
    X -= WalkStep * Facing;
    // Either walk key keeps the walk going, whichever its direction.
    if (!LeftKey() && !RightKey()) SetState(BasicPos);
  }
  const bool ForwardKey = Facing == 1 ? LeftKey() : RightKey();
  if (JumpKey() && ForwardKey) {
    PlayClip(PlayerNo, "move");
    SetState(JumpForward);
    return;
  }
  const int32_t OX = CentreX(*Opponent());
  const int32_t CX = CentreX(*this);
  const bool InFront = Facing == 1 ? OX < CX : OX > CX;
  const int32_t D = std::abs(OX - CX);
  if (InFront && D < PushOutDistance) X += Facing * (PushOutDistance - D);
  if (PunchLeftKey() || PunchLeftUpKey() || CickLeftKey() || CickLeftUpKey() || BlockKey()) {
    // Keep the ground the body covered within the cut-short walk cycle.
    SnapToCentre();
    SetState(BasicPos);
  }
}

void TFighter::DoMoveRight() {
  if (PhaseDone) {
    X += WalkStep * Facing;
    if (!RightKey() && !LeftKey()) {
      SetState(BasicPos);
      Reanchor();
    }
  }
  const bool BackwardKey = Facing == 1 ? RightKey() : LeftKey();
  if (JumpKey() && BackwardKey) {
    PlayClip(PlayerNo, "move");
    SetState(JumpBackward);
    return;
  }
  if (PunchLeftKey() || PunchLeftUpKey() || CickLeftKey() || CickLeftUpKey() || BlockKey()) {
    SnapToCentre();
    SetState(BasicPos);
  }
}

void TFighter::DoJumpUp() {
  if ((CickLeftKey() || CickLeftUpKey()) && PosIndex <= LastJumpKickPos) {
    // The jump goes on as a kick from the same height, with a fresh time.
    const int32_t I = PosIndex;
    SetState(JumpCick);
    SetPos(I);
    StepTick = GetTickCount();
  }
  if (PhaseDone) SetState(BasicPos);
}

void TFighter::DoCrouch() {
  if (PhaseDone) SetState(Crouching);
}

void TFighter::DoCrouching() {
  if (!CrouchKey()) {
    SetState(Rise);
    return;
  }
  if (BlockKey()) {
    SetState(BlockDown);
    return;
  }
  if ((CickLeftKey() || CickLeftUpKey()) && CrouchKickPauseOver(*this)) {
    PlayClip(PlayerNo, "cick2");
    SetState(CickCrouch);
    if (CickLeftKey()) Press(lkCick, 0);
    if (CickLeftUpKey()) Press(lkCickUp, 0);
  }
}

void TFighter::DoRise() {
  if (PhaseDone) SetState(BasicPos);
}

void TFighter::DoPunchLeft() {
  if (PosChanged) CheckHeadThenBody(*this, Hands, PunchDamage);
  if (PhaseDone) SetState(BasicPos);
}

void TFighter::DoPunchLeftUp() {
  if (PosChanged) CheckHeadThenBody(*this, Hands, HighPunchDamage);
  if (PhaseDone) SetState(BasicPos);
}

void TFighter::DoJumpForward() {
  if (PhaseDone) {
    X -= JumpForwardDistance * Facing;
    SetState(BasicPos);
  }
}

void TFighter::DoJumpBackward() {
  if (PhaseDone) {
    X += JumpBackwardDistance * Facing;
    SetState(BasicPos);
  }
}

void TFighter::DoBlockTop() {
  if (PhaseDone) SetState(BlockingTop);
}

void TFighter::DoBlockingTop() {
  if (!BlockKey()) SetState(BasicPos);
}

void TFighter::DoBlockDown() {
  if (!BlockKey()) SetState(Crouching);
}

void TFighter::DoCick() {
  if (PosChanged) CheckHeadThenBody(*this, Feet, KickDamage);
  if (PhaseDone) SetState(BasicPos);
}

void TFighter::DoCickUp() {
  // The high kick reaches out only in one position.
  if (PosChanged && PosIndex == CickUpHitPos) CheckHeadThenBody(*this, Feet, KickDamage);
  if (PhaseDone) SetState(BasicPos);
}

void TFighter::DoTurn() {
  if (PhaseDone) {
    SetState(BasicPos);
    Facing = -Facing;
  }
}

void TFighter::DoCickCrouch() {
  if (PosChanged) {
    CheckHit(hkBodyByFoot, Pos.Points[Feet.First], 1, CrouchKickDamage);
    CheckHit(hkBodyByFoot, Pos.Points[Feet.Second], 2, CrouchKickDamage);
  }
  if (PhaseDone) {
    SetState(Crouching);
    CrouchKickTime = CurrentTick + CrouchKickPause;
  }
}

void TFighter::DoJumpCick() {
  if (PosChanged) CheckHeadThenBody(*this, Feet, JumpKickDamage);
  if (PhaseDone) SetState(BasicPos);
}

void TFighter::DoDamage() {
  if (PosChanged && State == CickBodyDrop1 && PosIndex == DropGroundPos) PlayClip(PlayerNo, "drop");
  if (PhaseDone) {
    // The phase just wrapped: carry its whole knock-back into the origin.
    if (State == CickHeadDamage || State == CickBodyDrop1) Reanchor();
    SetState(State == CickBodyDrop1 ? Rise : BasicPos);
  }
}

void TFighter::DoWinner() {
  if (PhaseDone) {
    SetState(WinnerPhaseEnd);
    GameState = gsNoFight;
  }
}

void TFighter::DoWinnerEnd() {}

void TFighter::DoLooserDrop() {
  if (PhaseDone) {
    Opponent()->SetState(WinnerPhase);
    SetState(LooserLie);
    PlayClip(PlayerNo, "drop");
  }
}

void TFighter::DoLooserLie() {}

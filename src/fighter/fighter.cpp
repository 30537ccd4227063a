// The figure's record, the mapping between pose units and arena pixels, its
// placement and the control of its phase and position.
#include "fighter/fighter.h"

#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/tick.h"

const char* const StatePhaseNames[StateCount] = {
    "BasicPos",        "MoveLeft",        "MoveRight",       "JumpUp",         "Crouch",
    "Crouching",       "Rise",            "PunchLeft",       "Punch_LeftUp",   "JumpForward",
    "JumpBackward",    "BlockTop",        "BlockingTop",     "BlockDown",      "Cick",
    "CickUp",          "TurnRight",       "CickCrouch",      "JumpCick",       "CickHeadDamage",
    "PunchHeadDamage", "PunchBodyDamage", "CickBodyDrop1",   "WinnerPhase",    "WinnerPhaseEnd",
    "LooserDrop",      "LooserLie",
};

TFighter* Fighter1 = nullptr;
TFighter* Fighter2 = nullptr;

namespace {
// Everything a figure paints at scale 1 stays within this many pixels of its
// points: the head circle's 6 units plus half of the 8-pixel pen.
constexpr int32_t BoundsMargin = 11;
}  // namespace

TFighter::TFighter(int32_t APlayerNo, int32_t AX, int32_t AY, int32_t AFacing) {
  StepTick = GetTickCount();
  X = AX;
  Y = AY;
  Scale = 1;
  Facing = AFacing;
  Color = clBlack;
  SetState(BasicPos);
  Keys = APlayerNo == 1 ? &Player1Keys : &Player2Keys;
  KeyFlags = 0;
  PlayerNo = APlayerNo;
  Health = FullHealth;
  Computer = false;
  LastAttack = StepTick;
  LastRegen = StepTick;
  // As if a pause had ended just before: a new figure may crouch-kick at once,
  // for the counter's whole cycle whatever tick it was made at.
  CrouchKickTime = StepTick - 1;
}

TFighter* TFighter::Opponent() const { return PlayerNo == 1 ? Fighter2 : Fighter1; }

void TFighter::SetState(uint8_t S) {
  // The number is stored even when it is unknown, so the frame update can
  // see it and skip the dispatch.
  State = S;
  if (S >= StateCount) throw Exception("Unknown fighter state");
  SetPhase(StatePhaseNames[S]);
}

void TFighter::SetPhase(const std::string& Name) {
  PPhase Found = PhaseLib->Find(Name);
  // A name the library lacks leaves the figure as it was, latches included,
  // so phase and position stay a valid pair.
  if (Found == nullptr) return;
  Phase = Found;
  SetPos(0);
  // Each limb may hit once again in the new phase.
  Release(lkLimb1 | lkLimb2);
}

void TFighter::SetPos(int32_t I) {
  PosIndex = I;
  Pos = Phase->Positions[static_cast<size_t>(I)];
}

void TFighter::NextPos() {
  if (PosIndex < Phase->Number - 1) SetPos(PosIndex + 1);
}

void TFighter::PrevPos() {
  if (PosIndex > 0) SetPos(PosIndex - 1);
}

// Screen-left is forward for a figure facing left (+1), backward otherwise.
void TFighter::WalkLeft() { SetState(Facing == -1 ? MoveRight : MoveLeft); }

void TFighter::WalkRight() { SetState(Facing == -1 ? MoveLeft : MoveRight); }

void TFighter::SetOrigin(int32_t AX, int32_t AY) {
  X = AX;
  Y = AY;
}

void TFighter::ShiftAll(int32_t DX, int32_t DY) {
  // DY counts downward like arena y, local y grows upward.
  for (TPoint& P : Pos.Points) {
    P.X += DX;
    P.Y -= DY;
  }
  Phase->Positions[static_cast<size_t>(PosIndex)] = Pos;
}

void TFighter::SnapToCentre() {
  int32_t CX = 0;
  int32_t CY = 0;
  GetCentre(CX, CY);
  X = CX;
}

void TFighter::Reanchor() {
  const int32_t I = PosIndex;
  // Right after a wrap the figure stands at position 0; the displacement
  // that the phase carried is then the one of its last position.
  if (I == 0) SetPos(Phase->Number - 1);
  int32_t C1 = 0;
  int32_t C0 = 0;
  int32_t CY = 0;
  GetCentre(C1, CY);
  SetPos(0);
  GetCentre(C0, CY);
  SetPos(I);
  X += C1 - C0;
}

int32_t TFighter::ToScreenX(int32_t PX) const {
  int32_t SX = X + PX * Scale * Facing;
  if (EditMode == 1) SX -= HorzBar->Position();
  return SX;
}

int32_t TFighter::ToScreenY(int32_t PY) const {
  int32_t SY = Y - PY * Scale;
  if (EditMode == 1) SY += ArenaHeight - VertBar->Position();
  return SY;
}

void TFighter::ScreenToLocal(int32_t& PX, int32_t& PY) const {
  // C++ division truncates toward zero, which is what the editor's knot
  // dragging expects; no facing, since only the editor figure (+1) uses it.
  PX = (PX - X) / Scale;
  PY = (Y - PY) / Scale;
}

void TFighter::GetCentre(int32_t& CX, int32_t& CY) const {
  const int32_t T = ToScreenX(Pos.Points[ptTop].X);
  const int32_t B = ToScreenX(Pos.Points[ptBottom].X);
  // Truncating the half keeps an odd difference one pixel nearer the top.
  CX = T + (B - T) / 2;
  CY = Y;
}

void TFighter::GetBounds(TRect& R) const {
  // Starting from the opposite corners keeps Left <= 600 and Right >= 0
  // even for a figure wholly off the arena.
  R = TRect{ArenaWidth, ArenaHeight, 0, 0};
  for (const TPoint& P : Pos.Points) {
    const int32_t SX = ToScreenX(P.X);
    const int32_t SY = ToScreenY(P.Y);
    if (SX < R.Left) R.Left = SX;
    if (SY < R.Top) R.Top = SY;
    if (SX > R.Right) R.Right = SX;
    if (SY > R.Bottom) R.Bottom = SY;
  }
  GrowRect(R, BoundsMargin, BoundsMargin);
}

// Runs before the frame's update, so it removes what the previous frame drew.
void TFighter::Erase() const {
  TRect R;
  GetBounds(R);
  BitBlt(BackCanvas, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, BackgroundCanvas, R.Left,
         R.Top);
  // Only the bar's inside: its frame and label are painted again in place.
  const TRect& Bar = HealthBarRects[PlayerNo == 1 ? 0 : 1];
  BitBlt(BackCanvas, Bar.Left, Bar.Top, Bar.Right - Bar.Left, Bar.Bottom - Bar.Top,
         BackgroundCanvas, Bar.Left, Bar.Top);
}

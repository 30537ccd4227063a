// Hit tests of one striking limb, the damage it does and the reactions it
// throws the struck figure into.
#include <string>

#include "effects/blood.h"
#include "effects/sound.h"
#include "fighter/fighter.h"

namespace {

constexpr int32_t HeadHitRadius = 14;   // local units, so it scales with the struck figure
constexpr int32_t BodyReach = 16;       // arena pixels from the body line
constexpr int32_t BelowBottom = 10;     // arena pixels a limb may reach under the body line
constexpr int32_t BodyHitSpan = 70;     // centres at least this far apart never touch
constexpr int32_t BlockedDamage = 1;
constexpr int32_t ReactionDamage = 2;  // a blow must do more than this to bring a reaction

const std::string PunchClip = "punch";
const std::string CickClip = "cick1";

bool PunchReacting(uint8_t S) {
  switch (S) {
    case BasicPos:
    case MoveLeft:
    case MoveRight:
    case Crouch:
    case Rise:
    case PunchLeft:
    case Punch_LeftUp:
    case Cick:
    case CickUp:
      return true;
    default:
      return false;
  }
}

bool CickReacting(uint8_t S) { return PunchReacting(S) || S == JumpUp || S == JumpForward; }

void SplashAt(int32_t AX, int32_t AY, int32_t VXBase, int32_t VYBase) {
  if (DropletList != nullptr) DropletList->Splash(AX, AY, VXBase, VYBase);
}

// Takes the damage, never below 0, and gives the point of impact: the
// attacker's limb point on the arena.
TPoint TakeDamage(TFighter& V, int32_t Damage, int32_t PX, int32_t PY) {
  const TFighter* A = V.Opponent();
  const TPoint H{A->ToScreenX(PX), A->ToScreenY(PY)};
  V.Health -= Damage;
  if (V.Health < 0) V.Health = 0;
  return H;
}

}  // namespace

void TFighter::CheckHit(uint8_t Kind, TPoint& P, int32_t Limb, int32_t Damage) {
  const uint32_t Latch = Limb == 1 ? lkLimb1 : lkLimb2;
  const bool AtHead = Kind == hkHeadByHand || Kind == hkHeadByFoot;
  const bool AtBody = Kind == hkBodyByHand || Kind == hkBodyByFoot;
  if (!AtHead && !AtBody) return;
  if (IsPressed(Latch)) return;
  if (AtHead ? !HitsHead(P) : !HitsBody(P)) return;

  const bool ByHand = Kind == hkHeadByHand || Kind == hkBodyByHand;
  PlayClip(PlayerNo, ByHand ? PunchClip : CickClip);  // a blocked blow sounds too

  TFighter* V = Opponent();
  const int32_t D = V->IsBlocking() ? BlockedDamage : Damage;
  if (AtHead)
    V->TakeHeadHit(D, P.X, P.Y);
  else
    V->TakeBodyHit(D, P.X, P.Y);
  Press(Latch, 0);  // spent until the next phase change clears it
}

bool TFighter::HitsHead(const TPoint& P) const {
  const TFighter* V = Opponent();
  const int64_t DX = int64_t{ToScreenX(P.X)} - V->ToScreenX(V->Pos.Points[ptHead].X);
  const int64_t DY = int64_t{ToScreenY(P.Y)} - V->ToScreenY(V->Pos.Points[ptHead].Y);
  const int64_t R = int64_t{HeadHitRadius} * V->Scale;
  return DX * DX + DY * DY <= R * R;
}

bool TFighter::HitsBody(const TPoint& P) const {
  const TFighter* V = Opponent();
  const double PX = ToScreenX(P.X);
  const double PY = ToScreenY(P.Y);
  const double TX = V->ToScreenX(V->Pos.Points[ptTop].X);
  const double TY = V->ToScreenY(V->Pos.Points[ptTop].Y);
  const double BX = V->ToScreenX(V->Pos.Points[ptBottom].X);
  const double BY = V->ToScreenY(V->Pos.Points[ptBottom].Y);
  const double LX = BX - TX;
  const double LY = BY - TY;
  const double LenSq = LX * LX + LY * LY;
  // An edited pose can put top and bottom on one point; such a body has no line to hit.
  if (LenSq == 0) return false;
  // Compared squared: exact for whole pixels, and no square root per limb.
  const double Cross = (PX - TX) * LY - (PY - TY) * LX;
  if (Cross * Cross >= double{BodyReach} * BodyReach * LenSq) return false;
  if (!(TY < PY)) return false;
  if (!(PY < BY + BelowBottom)) return false;
  return Distance() < BodyHitSpan;
}

void TFighter::TakeHeadHit(int32_t Damage, int32_t PX, int32_t PY) {
  const TPoint H = TakeDamage(*this, Damage, PX, PY);
  if (Damage <= ReactionDamage) return;

  const uint8_t AS = Opponent()->State;
  if (AS == PunchLeft || AS == Punch_LeftUp) {
    if (PunchReacting(State)) {
      SetState(PunchHeadDamage);
      SplashAt(H.X, H.Y, -100 * Facing, -50);
    }
  } else if (AS == Cick || AS == CickUp || AS == JumpCick) {
    // A kick to the head floors the figure whatever it is doing.
    SetState(CickHeadDamage);
    SplashAt(H.X + 10 * Facing, H.Y - 10, -40 * Facing, -100);
  }
}

void TFighter::TakeBodyHit(int32_t Damage, int32_t PX, int32_t PY) {
  const TPoint H = TakeDamage(*this, Damage, PX, PY);
  if (Damage <= ReactionDamage) return;

  const uint8_t AS = Opponent()->State;
  if (AS == PunchLeft || AS == CickCrouch) {
    if (PunchReacting(State)) {
      SetState(PunchBodyDamage);
      SplashAt(H.X, H.Y, -100 * Facing, -30);
    }
  } else if (AS == Cick || AS == CickUp) {
    if (CickReacting(State)) {
      // Keep the ground the jump had covered before the drop restarts from the
      // origin. In its first pose it has covered none; Reanchor would measure
      // the whole jump there, as it does for a phase that has just wrapped.
      if (State == JumpForward && PosIndex > 0) Reanchor();
      SetState(CickBodyDrop1);
      SplashAt(H.X, H.Y, -100 * Facing, -30);
    }
  }
}

bool TFighter::IsBlocking() const { return State == BlockingTop || State == BlockDown; }

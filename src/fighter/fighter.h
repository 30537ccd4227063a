#pragma once
// One jointed figure: placement, pose control, drawing, key predicates, the
// per-frame state machine, hits and the computer player.
#include <cstdint>
#include <span>
#include <string>

#include "platform/types.h"
#include "shared/common.h"
#include "shared/phases.h"

// The 27 fighter states, each named by the phase it plays.
enum TFighterState : uint8_t {
  // IsIdle tests State < JumpUp, so the standing and walking states must stay numbered below all
  // others.
  BasicPos = 0,
  MoveLeft = 1,
  MoveRight = 2,
  JumpUp = 3,
  Crouch = 4,
  Crouching = 5,
  Rise = 6,
  PunchLeft = 7,
  Punch_LeftUp = 8,
  JumpForward = 9,
  JumpBackward = 10,
  BlockTop = 11,
  BlockingTop = 12,
  BlockDown = 13,
  Cick = 14,
  CickUp = 15,
  TurnRight = 16,
  CickCrouch = 17,
  JumpCick = 18,
  CickHeadDamage = 19,
  PunchHeadDamage = 20,
  PunchBodyDamage = 21,
  CickBodyDrop1 = 22,
  WinnerPhase = 23,
  WinnerPhaseEnd = 24,
  LooserDrop = 25,
  LooserLie = 26,
};
constexpr int32_t StateCount = 27;
extern const char* const StatePhaseNames[StateCount];

// A figure's health at the start of a fight; hits take it down to 0.
constexpr int32_t FullHealth = 100;
// The inside of each player's health bar, at fixed arena positions.
constexpr TRect HealthBarRects[2] = {{10, 20, 140, 33}, {460, 20, 590, 33}};

// How a figure is drawn: a head circle of this radius in local units about
// point 0, and lines this many pixels wide per unit of scale.
constexpr int32_t HeadDrawRadius = 6;
constexpr int32_t PenWidthPerScale = 8;

// Hit kinds, the Kind of TFighter::CheckHit: the target and the striking limb.
constexpr uint8_t hkHeadByHand = 0;
constexpr uint8_t hkBodyByHand = 1;
constexpr uint8_t hkHeadByFoot = 2;
constexpr uint8_t hkBodyByFoot = 3;

// Bits of TFighter::KeyFlags.
constexpr uint32_t lkPunch = 0x1;
constexpr uint32_t lkPunchUp = 0x2;
constexpr uint32_t lkCick = 0x4;
constexpr uint32_t lkCickUp = 0x8;
constexpr uint32_t lkLimb1 = 0x10;
constexpr uint32_t lkLimb2 = 0x20;
constexpr uint32_t lkJump = 0x40;
// Hold[K] counts for bit 0x80 << K, so the nine computer keys must stay contiguous and agree with
// ComputerKeysMask.
constexpr uint32_t ckLeft = 0x80;
constexpr uint32_t ckRight = 0x100;
constexpr uint32_t ckJump = 0x200;
constexpr uint32_t ckCrouch = 0x400;
constexpr uint32_t ckBlock = 0x800;
constexpr uint32_t ckPunch = 0x1000;
constexpr uint32_t ckPunchUp = 0x2000;
constexpr uint32_t ckCick = 0x4000;
constexpr uint32_t ckCickUp = 0x8000;
// This bit and the next lie outside ComputerKeysMask, so they survive Think's release and carry a
// planned kick into a later frame.
constexpr uint32_t ckJumpCickNext = 0x10000;
constexpr uint32_t ckCrouchCickNext = 0x20000;
constexpr uint32_t ComputerKeysMask = 0xFF80;
constexpr int32_t ComputerKeyCount = 9;

#pragma pack(push, 1)
struct TAiChoice {
  uint8_t Action;
  int32_t Weight;
};
#pragma pack(pop)
TAiChoice AiChoice(uint8_t Action, int32_t Weight);

class TFighter {
 public:
  TFighter(int32_t APlayerNo, int32_t AX, int32_t AY, int32_t AFacing);

  int32_t PlayerNo = 0;
  int32_t X = 0;
  int32_t Y = 0;
  TPhasePosition Pos;
  int32_t Scale = 0;
  uint32_t StepTick = 0;
  PPhase Phase = nullptr;
  int32_t PosIndex = 0;
  TColor Color = 0;
  // 1 faces left and -1 right, so forward movement subtracts a multiple of Facing from X.
  int32_t Facing = 0;
  uint8_t State = 0;
  TKeyTable* Keys = nullptr;
  bool PhaseDone = false;
  // Cleared before each pose step; attack handlers test it so that a pose is checked for hits
  // once, not every frame.
  bool PosChanged = false;
  uint32_t KeyFlags = 0;
  int32_t Health = 0;
  uint32_t CrouchKickTime = 0;
  bool Computer = false;
  // Think ages these before the keys are read: a press with 3 falls to 2, 1, then 0 and clears, so
  // it is seen in three frames.
  uint8_t Hold[ComputerKeyCount] = {};
  int32_t Skill = 0;
  uint32_t LastAttack = 0;
  uint32_t LastRegen = 0;

  // Model and placement.
  TFighter* Opponent() const;
  void SetState(uint8_t S);
  void SetPhase(const std::string& Name);
  void SetPos(int32_t I);
  void NextPos();
  void PrevPos();
  void WalkLeft();
  void WalkRight();
  void SetOrigin(int32_t AX, int32_t AY);
  void ShiftAll(int32_t DX, int32_t DY);
  void SnapToCentre();
  void Reanchor();
  int32_t ToScreenX(int32_t PX) const;
  int32_t ToScreenY(int32_t PY) const;
  void ScreenToLocal(int32_t& PX, int32_t& PY) const;
  void GetCentre(int32_t& CX, int32_t& CY) const;
  void GetBounds(TRect& R) const;
  void Erase() const;

  // Drawing.
  void Draw();
  void DrawTrajectory();
  void DrawPointPath(int32_t Point);
  void MoveToPoint(int32_t PX, int32_t PY);
  void LineToPoint(int32_t PX, int32_t PY);

  // Keys.
  void Press(uint32_t Mask, uint8_t HoldFor);
  bool IsPressed(uint32_t Mask) const;
  void Release(uint32_t Mask);
  bool PunchLeftKey() const;
  bool PunchLeftUpKey() const;
  bool CickLeftKey() const;
  bool CickLeftUpKey() const;
  bool JumpKey() const;
  bool CrouchKey() const;
  bool LeftKey() const;
  bool RightKey() const;
  bool BlockKey() const;

  // One frame.
  void Update();
  // The pose-stepping rule alone, as the editor's playback applies it.
  void StepPose();

  // Hits.
  void CheckHit(uint8_t Kind, TPoint& P, int32_t Limb, int32_t Damage);
  bool HitsHead(const TPoint& P) const;
  bool HitsBody(const TPoint& P) const;
  // PX and PY are in the attacker's local units, and the attacker's current State picks the
  // reaction. Damage of 2 or less only costs health.
  void TakeHeadHit(int32_t Damage, int32_t PX, int32_t PY);
  void TakeBodyHit(int32_t Damage, int32_t PX, int32_t PY);
  bool IsBlocking() const;

  // Computer player.
  void Think();
  void ThinkSkill0();
  void ThinkSkill1();
  void ThinkSkill2();
  void ThinkSkill3();
  // Subtracts weights from a rounded roll until one exceeds the rest. With weights 15, 25, 20, 20,
  // 20, a roll of 75 leaves 60, 35, 15 and picks the fourth. Weights totalling under 100 leave a
  // chance of no action.
  void ChooseAction(std::span<const TAiChoice> Choices);
  int32_t Distance() const;
  bool Cornered() const;
  bool IsIdle() const;
  bool CanAct() const;
  bool AttackInRange() const;

 private:
  void ReleaseComputerKey(int32_t K);
  void ClampToArena();

  void DoBasicPos();
  void DoMoveLeft();
  void DoMoveRight();
  void DoJumpUp();
  void DoCrouch();
  void DoCrouching();
  void DoRise();
  void DoPunchLeft();
  void DoPunchLeftUp();
  void DoJumpForward();
  void DoJumpBackward();
  void DoBlockTop();
  void DoBlockingTop();
  void DoBlockDown();
  void DoCick();
  void DoCickUp();
  // Facing flips only when the turn phase has ended.
  void DoTurn();
  void DoCickCrouch();
  void DoJumpCick();
  void DoDamage();
  void DoWinner();
  void DoWinnerEnd();
  void DoLooserDrop();
  void DoLooserLie();

  // The shared steps of the skill routines; each returns true when the routine stops.
  bool HoldTheBlock();
  bool JumpKickFollowUp();
  void Approach(bool JumpWhenCornered);
  bool CrouchKickFollowUp();
  bool CrouchDefence();
};

extern TFighter* Fighter1;
extern TFighter* Fighter2;

#include "effects/blood.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/random.h"
#include "platform/tick.h"
#include "shared/common.h"

TDropletList* DropletList = nullptr;

// Positions round half to even, like every float-to-integer step of the game;
// nearbyint follows the default rounding mode, which is exactly that.
// A droplet left in flight for an hour or more (editor mode, the options
// dialog) falls past any int; it is held far off the arena instead, with room
// left for adding its size.
static int32_t RoundHalfEven(double Value) {
  constexpr double FarOff = 1 << 30;
  return static_cast<int32_t>(std::nearbyint(std::clamp(Value, -FarOff, FarOff)));
}

TDroplet::TDroplet(int32_t AX, int32_t AY, int32_t ASize, double AVX, double AVY)
    : X0(AX), Y0(AY), X(AX), Y(AY), Size(ASize), VX(AVX), VY(AVY), StartTick(GetTickCount()) {}

void TDroplet::Update() {
  // Unsigned difference, so a droplet in flight survives the tick counter's wrap.
  const uint32_t T = GetTickCount() - StartTick;
  // Compared as 64-bit signed values, so a negative lifetime cannot wrap.
  if (static_cast<int64_t>(T) > LifeTime) Dead = true;
  const double Elapsed = static_cast<double>(T);
  X = RoundHalfEven(X0 + Elapsed * VX / 1000.0);
  Y = RoundHalfEven(Y0 + Elapsed * VY / 1000.0 + 150.0 * Elapsed * Elapsed / 1000000.0);
}

void TDroplet::Draw() {
  BackCanvas->Pen.Style = psClear;
  BackCanvas->Pen.Width = 1;
  BackCanvas->Brush.Style = bsSolid;
  BackCanvas->Brush.Color = clRed;
  BackCanvas->Ellipse(X, Y, X + Size, Y + Size);
}

TDropletList::~TDropletList() { Clear(); }

void TDropletList::Clear() {
  for (TDroplet* Droplet : FItems) delete Droplet;
  ClearList();
}

// Runs after the figures' updates in a game frame; Erase has already wiped the
// last image of any droplet that went dead in the previous frame.
void TDropletList::Update() {
  int32_t I = 0;
  while (I < Count()) {
    TDroplet* Droplet = Items(I);
    if (Droplet->Dead) {
      delete Droplet;
      Delete(I);  // the next droplet moves into index I and is examined next
    } else {
      ++I;
    }
  }
  for (TDroplet* Droplet : FItems) Droplet->Update();
}

void TDropletList::Draw() {
  for (TDroplet* Droplet : FItems) Droplet->Draw();
}

void TDropletList::GetBounds(TRect& R) const {
  R = Rect(ArenaWidth, ArenaHeight, 0, 0);
  for (const TDroplet* Droplet : FItems) {
    R.Left = std::min(R.Left, Droplet->X - Droplet->Size);
    R.Top = std::min(R.Top, Droplet->Y - Droplet->Size);
    R.Right = std::max(R.Right, Droplet->X + Droplet->Size);
    R.Bottom = std::max(R.Bottom, Droplet->Y + Droplet->Size);
  }
  // An empty result stays as it is, so droplets all off one side copy nothing.
  if (!RectIsEmpty(R)) {
    R.Left = std::max(R.Left, 0);
    R.Top = std::max(R.Top, 0);
    R.Right = std::min(R.Right, ArenaWidth);
    R.Bottom = std::min(R.Bottom, ArenaHeight);
  }
}

// One block copy for all droplets, not one per droplet.
void TDropletList::Erase() {
  TRect R;
  GetBounds(R);
  if (RectIsEmpty(R)) return;
  RestoreRect(R);
}

void TDropletList::Splash(int32_t AX, int32_t AY, int32_t VXBase, int32_t VYBase) {
  // The only reseed in the program: two splashes in the same millisecond match.
  Randomize();
  for (int32_t I = 0; I < SplashDroplets; ++I) {
    const int32_t Size = Random(5) + 2;
    const double FX = Random() + 0.5;
    const double FY = Random() + 0.5;
    auto* Droplet = new TDroplet(AX, AY, Size, FX * VXBase, FY * VYBase);
    Droplet->LifeTime = DropletLifeTime;
    Add(Droplet);
  }
}

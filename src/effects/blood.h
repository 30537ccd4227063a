#pragma once
// Blood droplets: splashed by a hit, falling under gravity, erased and drawn on
// the back buffer every game frame.
#include <cstdint>

#include "platform/list.h"
#include "platform/types.h"

constexpr int32_t SplashDroplets = 14;
constexpr int32_t DropletLifeTime = 600;

class TDroplet {
 public:
  TDroplet(int32_t AX, int32_t AY, int32_t ASize, double AVX, double AVY);
  void Update();
  void Draw();

  int32_t X0;
  int32_t Y0;
  int32_t X;
  int32_t Y;
  int32_t Size;
  double VX;
  double VY;
  uint32_t StartTick;
  int32_t LifeTime = 0;
  bool Dead = false;
};

class TDropletList : public TList<TDroplet> {
 public:
  TDropletList() = default;
  ~TDropletList() override;
  void Clear();
  void Update();
  void Draw();
  void GetBounds(TRect& R) const;
  void Erase();
  void Splash(int32_t AX, int32_t AY, int32_t VXBase, int32_t VYBase);
};

extern TDropletList* DropletList;

#pragma once
// A headless arena: two computer figures fight on a manual clock through the
// main loop's game frame and fight cycle (shell/game_loop.h), drawing into
// real bitmaps, with the game's invariants checked after every frame.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "platform/canvas.h"
#include "platform/tick.h"
#include "shared/common.h"
#include "shell/game_loop.h"

class TFighter;
class TPhaseLib;
class TDropletList;

struct TFightConfig {
  int32_t Skill1 = 0;
  int32_t Skill2 = 0;
  uint32_t StepMs = 10;      // clock advance per frame
  bool RandomSteps = false;  // instead, 1 to 40 ms per frame
  // A fight that has not returned to no fight after this much simulated time
  // from "New fight!" counts as stalled.
  uint32_t MaxFightMs = 10 * 60 * 1000;
};

struct TFightResult {
  bool Ended = false;       // GameState came back to no fight
  int32_t Winner = 0;       // 1 or 2: the figure in WinnerPhaseEnd; 0 when none
  uint32_t FightMs = 0;     // from "GO" (fighting) to decided
  uint32_t TotalMs = 0;     // from "New fight!" to no fight again
  int64_t Frames = 0;       // frames from "New fight!" to no fight again
  int32_t Health1 = 0;      // at the end
  int32_t Health2 = 0;
  uint8_t State1 = 0;
  uint8_t State2 = 0;
  int32_t MaxDroplets = 0;  // the most droplets in flight after a frame
  std::string Violation;    // the first broken invariant; empty when none held broken
};

// Droplets live 600 ms and come 14 to a hit; far more than this in flight at
// once means dead droplets are not removed.
constexpr int32_t SimMaxDroplets = 14 * 64;

// Owns everything a fight needs and installs it in the game's globals for its
// lifetime (restoring the previous values afterwards), then runs the main
// window's own game loop on it. One at a time: it owns the manual clock,
// which does not nest.
class TFightSim {
 public:
  // Seed sets the shared random generator; blood splashes reseed it from the
  // (manual) clock, so a run is fully determined by Seed and the steps.
  explicit TFightSim(uint32_t Seed, uint32_t StartTick = 100000);
  ~TFightSim();
  TFightSim(const TFightSim&) = delete;
  TFightSim& operator=(const TFightSim&) = delete;

  // The main window's "New fight!": figures reset, countdown started.
  void NewFight();
  // One game frame of the main loop at the clock's current tick, as the
  // window's idle handler runs it.
  void Frame();
  // The idle handler's tick and the loop's first step; the others are the
  // loop's own (Loop()), so the frame benchmark can time each one.
  void BeginFrame();
  TGameLoop& Loop() { return FLoop; }
  // Breaks of the game's invariants, checked by Frame; empty when all hold.
  std::string CheckFrame() const;
  // Both figures become computer players of the given skills, then one fight
  // runs from "New fight!" until no fight is on again (or the time is up).
  TFightResult RunFight(const TFightConfig& Config);

  ManualClock& Clock() { return FClock; }
  TFighter* Fighter(int32_t PlayerNo) const;
  const TBitmap& BackBuffer() const { return *FBack; }
  const TBitmap& Background() const { return *FBackground; }
  const TBitmap& Screen() const { return *FFront; }
  // The rectangles the last flip copied.
  const TChangedRects& Flipped() const { return FFlipped; }
  uint32_t FightStartTick() const { return FFightStart; }

 private:
  void SampleTick();
  void CheckBounds(const TFighter& F);
  uint32_t NextStep(const TFightConfig& Config);

  ManualClock FClock;
  TGameLoop FLoop;
  std::mt19937 FSteps;  // the random frame steps, apart from the game's generator
  std::unique_ptr<TBitmap> FBackground;
  std::unique_ptr<TBitmap> FBack;
  std::unique_ptr<TBitmap> FFront;
  std::unique_ptr<TPhaseLib> FLib;
  std::unique_ptr<TDropletList> FDroplets;
  std::unique_ptr<TFighter> FF1;
  std::unique_ptr<TFighter> FF2;
  uint32_t FFightStart = 0;
  bool FFightStarted = false;
  std::string FBoundsBreak;  // set during a frame by the per-figure bounds check
  TChangedRects FFlipped;

  // The globals as they were before.
  TPhaseLib* FSavedLib;
  TFighter* FSavedF1;
  TFighter* FSavedF2;
  TDropletList* FSavedDroplets;
  TCanvas* FSavedFront;
  TCanvas* FSavedBack;
  TCanvas* FSavedBackground;
  uint8_t FSavedGameState;
  uint8_t FSavedEditMode;
  bool FSavedPaused;
  uint32_t FSavedTick;
  uint32_t FSavedSeed;
};

// Text for a skill as the options name it: "MAX", "1", "2", "3".
std::string SkillName(int32_t Skill);

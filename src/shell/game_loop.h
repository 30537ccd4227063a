#pragma once
// The game side of the main loop, without a window: "New fight!", one game
// frame in its steps and the countdown. The main window runs it with its
// paint box as the screen; the fight simulator, the fight tests and the frame
// benchmark run the same loop on plain bitmaps.
#include <cstdint>
#include <functional>

#include "platform/types.h"

class TFighter;

// Where the figures stand at start-up and at every "New fight!".
constexpr int32_t Fighter1StartX = 265;
constexpr int32_t Fighter2StartX = 335;

// The countdown: "Ready" until GoTime ms after "New fight!", "GO!!!" until
// FightTime, then the fight. Its texts are centred on x 300 in CountdownRect.
constexpr uint32_t GoTime = 2050;
constexpr uint32_t FightTime = 2500;
constexpr TRect CountdownRect{200, 80, 400, 120};

class TGameLoop {
 public:
  // Flip shows the back buffer: the one step a window and a bitmap do apart.
  explicit TGameLoop(std::function<void()> Flip);

  // The whole background into the back buffer.
  static void RestoreBackground();
  // "New fight!" but for its menu item: the background wiped, both figures
  // reset, the start clip played and the countdown begun.
  void NewFight();
  // One game frame: the steps below in this order.
  void Frame();
  // The end of a fight whose health fell to 0 in the last frame.
  void BeginFrame();
  // First in the frame: the rectangles are those drawn in the last frame.
  void EraseStep();
  void UpdateStep();
  void DrawStep();
  void FlipStep();
  // After the flip: what it writes reaches the screen with the next frame.
  void CountdownStep();

  // Called right after each figure's own update, whose last step is the arena
  // clamp, for the fight checks; the window leaves it empty.
  std::function<void(const TFighter&)> FighterUpdated;

  uint32_t StartTick = 0;     // GetTickCount at the last "New fight!"
  int32_t CountdownStage = 0; // 0 nothing shown yet, 1 "Ready", 2 "GO!!!"

 private:
  void UpdateFighter(TFighter& F);

  std::function<void()> FFlip;
};

// The game side of the main loop on the simulator's arena: the order of a
// frame's steps as the window and the simulator both run them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight_sim.h"
#include "fighter/fighter.h"
#include "shared/common.h"
#include "shell/game_loop.h"

namespace {

// The bounds check watches each figure between its own update and the
// other's: a blow of player 2 may move player 1's pose, and only player 1's
// next update clamps that.
TEST(GameLoop, AFrameWatchesEachFigureRightAfterItsUpdateThenFlipsThenCounts) {
  TFightSim Sim(1);
  std::vector<std::string> Steps;
  TGameLoop Loop(
      [&] { Steps.push_back("flip, stage " + std::to_string(Loop.CountdownStage)); });
  uint32_t Step2AtFirstWatch = 0;
  Loop.FighterUpdated = [&](const TFighter& F) {
    Steps.push_back("updated " + std::to_string(F.PlayerNo));
    if (F.PlayerNo == 1) Step2AtFirstWatch = Fighter2->StepTick;
  };
  Loop.NewFight();
  const uint32_t Step2Before = Fighter2->StepTick;
  // Long past every pose's time: both figures step in this frame.
  Sim.Clock().Advance(1000);
  Loop.Frame();
  EXPECT_EQ(Steps, (std::vector<std::string>{"updated 1", "updated 2", "flip, stage 0"}));
  EXPECT_EQ(Step2AtFirstWatch, Step2Before) << "player 2 had not moved yet";
  EXPECT_NE(Fighter2->StepTick, Step2Before);
  EXPECT_EQ(Loop.CountdownStage, 1) << "the countdown comes after the flip";
  EXPECT_EQ(GameState, gsCountdown);
}

}  // namespace

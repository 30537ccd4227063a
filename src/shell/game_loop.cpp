#include "shell/game_loop.h"

#include <utility>

#include "effects/blood.h"
#include "effects/sound.h"
#include "fighter/fighter.h"
#include "platform/canvas.h"
#include "platform/tick.h"
#include "shared/common.h"

namespace {
constexpr int32_t CountdownCentreX = 300;
constexpr int32_t CountdownFontHeight = 40;

void ResetFighter(TFighter& F, int32_t X, int32_t Facing) {
  F.Health = FullHealth;
  F.SetOrigin(X, GroundY);
  F.Facing = Facing;
  F.SetState(BasicPos);
  F.SetPhase("BasicPos");
}

void WriteCentred(TCanvas* C, const char* Text) {
  C->TextOut(CountdownCentreX - C->TextWidth(Text) / 2, CountdownRect.Top, Text);
}
}  // namespace

TGameLoop::TGameLoop(std::function<void()> Flip) : FFlip(std::move(Flip)) {}

void TGameLoop::RestoreBackground() {
  BitBlt(BackCanvas, 0, 0, ArenaWidth, ArenaHeight, BackgroundCanvas, 0, 0);
}

void TGameLoop::NewFight() {
  // The whole background, so figures that jump leave no traces.
  RestoreBackground();
  // Key latches, the computer player's timers, the step tick and the droplets
  // in flight carry over.
  ResetFighter(*Fighter1, Fighter1StartX, -1);
  ResetFighter(*Fighter2, Fighter2StartX, +1);
  if (StartSound) StartSound->Play(0, 0, 0);
  GameState = gsCountdown;
  StartTick = GetTickCount();
  CountdownStage = 0;
}

void TGameLoop::Frame() {
  BeginFrame();
  EraseStep();
  UpdateStep();
  DrawStep();
  FlipStep();
  if (GameState == gsCountdown) CountdownStep();
}

void TGameLoop::BeginFrame() {
  // A health that fell to 0 in the last frame ends the fight now, so both
  // figures finished that frame still fighting.
  if (GameState == gsFighting && (Fighter1->Health == 0 || Fighter2->Health == 0)) {
    GameState = gsDecided;
  }
}

void TGameLoop::EraseStep() {
  Fighter1->Erase();
  Fighter2->Erase();
  DropletList->Erase();
}

void TGameLoop::UpdateFighter(TFighter& F) {
  F.Update();
  if (FighterUpdated) FighterUpdated(F);
}

void TGameLoop::UpdateStep() {
  UpdateFighter(*Fighter1);
  UpdateFighter(*Fighter2);
  DropletList->Update();
}

// Player 2's figure covers player 1's, and the droplets cover both.
void TGameLoop::DrawStep() {
  Fighter1->Draw();
  Fighter2->Draw();
  DropletList->Draw();
}

void TGameLoop::FlipStep() { FFlip(); }

void TGameLoop::CountdownStep() {
  // A fresh reading, not CurrentTick; unsigned, so it survives the wrap.
  const uint32_t Diff = GetTickCount() - StartTick;
  TCanvas* C = BackCanvas;
  // The brush is left clear by the players' labels: no box behind the text.
  C->Font.Color = clRed;
  C->Font.Height = CountdownFontHeight;
  C->Font.Name = DefaultFontName;
  C->Font.Bold = true;
  if (Diff > 0 && Diff < GoTime && CountdownStage == 0) {
    RestoreRect(CountdownRect);
    WriteCentred(C, "Ready");
    CountdownStage = 1;
  }
  if (Diff >= GoTime && Diff < FightTime && CountdownStage == 1) {
    RestoreRect(CountdownRect);
    WriteCentred(C, "GO!!!");
    CountdownStage = 2;
  }
  if (Diff >= FightTime) {
    RestoreRect(CountdownRect);
    GameState = gsFighting;
  }
}

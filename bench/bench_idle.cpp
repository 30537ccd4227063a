// The cost of one frame of the main loop in game mode: the figures' and the
// droplets' erase, update and draw on a bare back buffer, then the same frame
// run by the real window's idle handler (adding the flip to the paint box),
// and that frame with its paint on the offscreen platform.
#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "effects/blood.h"
#include "fighter/fighter.h"
#include "platform/canvas.h"
#include "platform/tick.h"
#include "shared/common.h"
#include "shared/phases.h"
#include "shell/main.h"

namespace {

constexpr uint32_t FrameMs = 5;

// The frame without a window: what the game logic and drawing cost alone.
void BM_GameFrameWithoutFlip(benchmark::State& State) {
  ManualClock Clock(1000);
  TBitmap Background(ArenaWidth, ArenaHeight);
  Background.Image().fill(Qt::darkCyan);
  TBitmap Back(ArenaWidth, ArenaHeight);
  BackgroundCanvas = Background.Canvas();
  BackCanvas = Back.Canvas();
  if (PhaseLib == nullptr) PhaseLib = new TPhaseLib;
  auto F1 = std::make_unique<TFighter>(1, 265, GroundY, -1);
  auto F2 = std::make_unique<TFighter>(2, 335, GroundY, +1);
  Fighter1 = F1.get();
  Fighter2 = F2.get();
  auto Droplets = std::make_unique<TDropletList>();
  DropletList = Droplets.get();
  GameState = gsNoFight;
  for (auto _ : State) {
    Clock.Advance(FrameMs);
    CurrentTick = GetTickCount();
    Fighter1->Erase();
    Fighter2->Erase();
    DropletList->Erase();
    Fighter1->Update();
    Fighter2->Update();
    DropletList->Update();
    Fighter1->Draw();
    Fighter2->Draw();
    DropletList->Draw();
    benchmark::DoNotOptimize(BackCanvas->Pixel(300, 200));
  }
  Fighter1 = Fighter2 = nullptr;
  DropletList = nullptr;
  BackCanvas = BackgroundCanvas = nullptr;
}
BENCHMARK(BM_GameFrameWithoutFlip);

// The idle handler of the real window: the same frame plus the copy of the
// whole back buffer to the paint box.
void BM_IdleFrame(benchmark::State& State) {
  ManualClock Clock(1000);
  auto Form = std::make_unique<TForm1>();
  Form->IdleTimer->stop();
  for (auto _ : State) {
    Clock.Advance(FrameMs);
    Form->AppIdle();
    benchmark::DoNotOptimize(Form->FrontBuff->Image().constBits());
  }
}
BENCHMARK(BM_IdleFrame);

// As above, with the window shown and the repaint that the flip asks for
// delivered, as the event loop does between two idle calls.
void BM_IdleFrameWithPaint(benchmark::State& State) {
  ManualClock Clock(1000);
  auto Form = std::make_unique<TForm1>();
  Form->IdleTimer->stop();
  Form->show();
  QApplication::processEvents();
  for (auto _ : State) {
    Clock.Advance(FrameMs);
    Form->AppIdle();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_IdleFrameWithPaint);

}  // namespace

int main(int argc, char** argv) {
  // No display and no sound card needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

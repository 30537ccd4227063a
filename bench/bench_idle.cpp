// The cost of one frame of the main loop in game mode: the game frame without
// a window, then the same frame run by the real window's idle handler (the
// flip goes to the paint box), and that frame with its paint on the offscreen
// platform. Every figure is also given as a multiple of one plain copy of the
// back buffer ("copies").
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_ratio.h"
#include "bench_window.h"
#include "fight_sim.h"
#include "fighter/fighter.h"
#include "platform/canvas.h"
#include "platform/paint_box.h"
#include "platform/tick.h"
#include "shared/common.h"
#include "shared/phases.h"
#include "shell/main.h"

namespace {

constexpr uint32_t FrameMs = 5;

// The frame without a window, as the fight benchmark runs it: erase, update
// and draw on a bare back buffer, flipped into a plain bitmap. The figures
// stand, as they do in the window below.
void BM_GameFrameWithoutWindow(benchmark::State& State) {
  TFightSim Sim(1, 1000);
  bench::TLoopTimer Loop;
  for (auto _ : State) {
    Sim.Clock().Advance(FrameMs);
    Sim.Frame();
    benchmark::DoNotOptimize(Sim.Screen().Image().constBits());
    Loop.Lap();
  }
  State.counters["copies"] = bench::CopiesPerIteration(Loop);
}
BENCHMARK(bench::BM_BackBufferCopy);
BENCHMARK(BM_GameFrameWithoutWindow);

// The idle handler of the real window: the same frame plus the copy of the
// whole back buffer to the paint box.
void BM_IdleFrame(benchmark::State& State) {
  ManualClock Clock(1000);
  auto Form = std::make_unique<TForm1>();
  Form->IdleTimer->stop();
  bench::TLoopTimer Loop;
  for (auto _ : State) {
    Clock.Advance(FrameMs);
    Form->AppIdle();
    benchmark::DoNotOptimize(Form->FrontBuff->Image().constBits());
    Loop.Lap();
  }
  State.counters["copies"] = bench::CopiesPerIteration(Loop);
}
BENCHMARK(BM_IdleFrame);

// As above, with the window shown and the repaint that the flip asks for
// delivered, as the event loop does between two idle calls; the frame and
// the paint are also timed apart. Argument: the paint box's shortest time
// between two repaints, 0 for a repaint after every flip.
void BM_IdleFrameWithPaint(benchmark::State& State) {
  ManualClock Clock(1000);
  auto Form = std::make_unique<TForm1>();
  Form->IdleTimer->stop();
  bench::FramesWithPaint(State, *Form, Clock, FrameMs);
}
BENCHMARK(BM_IdleFrameWithPaint)->Arg(0)->Arg(TPaintBox::DefaultShowIntervalMs);

}  // namespace

int main(int argc, char** argv) { return bench::RunWindowBenchmarks(argc, argv); }

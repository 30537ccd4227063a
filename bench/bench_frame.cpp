// One full game frame while two computer players fight: erase, both updates,
// the droplets, both draws into the back buffer and the flip to the screen
// bitmap. A decided fight is restarted (outside the timing) so every measured
// frame belongs to a fight or its ending. Every figure is also given as a
// multiple of one plain copy of the back buffer ("copies").
#include <benchmark/benchmark.h>

#include "bench_ratio.h"
#include "fight_sim.h"
#include "fighter/fighter.h"
#include "shared/common.h"
#include "shell/game_loop.h"

namespace {

constexpr uint32_t FrameMs = 10;

void StartFight(TFightSim& Sim) {
  Sim.NewFight();
  Sim.Clock().Advance(FightTime);
  Sim.Frame();  // the countdown ends: the fight is on
}

// Both figures computer players of the benchmark's two skills, fighting.
void SetUpFight(TFightSim& Sim, const benchmark::State& State) {
  for (int32_t P = 1; P <= 2; ++P) {
    Sim.Fighter(P)->Computer = true;
    Sim.Fighter(P)->Skill = static_cast<int32_t>(State.range(P - 1));
  }
  StartFight(Sim);
}

// Arguments: the two skills.
void BM_GameFrameFighting(benchmark::State& State) {
  TFightSim Sim(1);
  SetUpFight(Sim, State);
  int64_t Fights = 1;
  bench::TLoopTimer Loop;
  for (auto _ : State) {
    Sim.Clock().Advance(FrameMs);
    Sim.Frame();
    if (GameState == gsNoFight) {
      State.PauseTiming();
      Loop.Pause();
      StartFight(Sim);
      ++Fights;
      Loop.Resume();
      State.ResumeTiming();
    }
    benchmark::DoNotOptimize(Sim.Screen().Image().constBits());
    Loop.Lap();
  }
  State.counters["copies"] = bench::CopiesPerIteration(Loop);
  State.counters["fps"] = bench::IterationsPerSecond(State, Loop);
  State.counters["fights"] = static_cast<double>(Fights);
}

// The same frames, each step timed on its own, in copies: logic (the tick,
// the end of a fight, both updates with the droplets, the countdown), erase,
// draw, flip, and logic with drawing (the frame without its flip); and the
// share of the arena that the flip copied.
void BM_GameFrameSplit(benchmark::State& State) {
  TFightSim Sim(1);
  SetUpFight(Sim, State);
  double Logic = 0, Erase = 0, Draw = 0, Flip = 0, Copied = 0;
  bench::TLoopTimer Loop;
  const auto Timed = [](double& Sum, auto Step) {
    const auto Start = bench::TClock::now();
    Step();
    Sum += bench::SecondsSince(Start);
  };
  for (auto _ : State) {
    Sim.Clock().Advance(FrameMs);
    Timed(Logic, [&] { Sim.BeginFrame(); });
    Timed(Erase, [&] { Sim.Loop().EraseStep(); });
    Timed(Logic, [&] { Sim.Loop().UpdateStep(); });
    Timed(Draw, [&] { Sim.Loop().DrawStep(); });
    Timed(Flip, [&] { Sim.Loop().FlipStep(); });
    for (const TRect& R : Sim.Flipped()) Copied += double(R.Right - R.Left) * (R.Bottom - R.Top);
    if (GameState == gsCountdown) Timed(Draw, [&] { Sim.Loop().CountdownStep(); });
    if (GameState == gsNoFight) {
      State.PauseTiming();
      Loop.Pause();
      StartFight(Sim);
      Loop.Resume();
      State.ResumeTiming();
    }
    benchmark::DoNotOptimize(Sim.Screen().Image().constBits());
    Loop.Lap();
  }
  const double All = Logic + Erase + Draw + Flip;
  State.counters["copies"] = bench::CopiesPerIteration(Loop);
  State.counters["logic"] = bench::CopiesOfPart(Logic, All, Loop);
  State.counters["erase"] = bench::CopiesOfPart(Erase, All, Loop);
  State.counters["draw"] = bench::CopiesOfPart(Draw, All, Loop);
  State.counters["flip"] = bench::CopiesOfPart(Flip, All, Loop);
  State.counters["no_flip"] = bench::CopiesOfPart(Logic + Erase + Draw, All, Loop);
  // The share of the arena that the flips copied.
  State.counters["flipped"] =
      benchmark::Counter(Copied / (double(ArenaWidth) * ArenaHeight), benchmark::Counter::kAvgIterations);
}

BENCHMARK(bench::BM_BackBufferCopy);
BENCHMARK(BM_GameFrameFighting)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}});
BENCHMARK(BM_GameFrameSplit)->Args({0, 0})->Args({3, 3})->Args({0, 3});

}  // namespace

BENCHMARK_MAIN();

// One full game frame while two computer players fight: erase, both updates,
// the droplets, both draws into the back buffer and the flip to the screen
// bitmap. A decided fight is restarted (outside the timing) so every measured
// frame belongs to a fight or its ending.
#include <benchmark/benchmark.h>

#include "fight_sim.h"
#include "fighter/fighter.h"
#include "shared/common.h"

namespace {

constexpr uint32_t FrameMs = 10;

void StartFight(TFightSim& Sim) {
  Sim.NewFight();
  Sim.Clock().Advance(SimFightTime);
  Sim.Frame();  // the countdown ends: the fight is on
}

// Arguments: the two skills.
void BM_GameFrameFighting(benchmark::State& State) {
  TFightSim Sim(1);
  for (int32_t P = 1; P <= 2; ++P) {
    Sim.Fighter(P)->Computer = true;
    Sim.Fighter(P)->Skill = static_cast<int32_t>(State.range(P - 1));
  }
  StartFight(Sim);
  int64_t Fights = 1;
  for (auto _ : State) {
    Sim.Clock().Advance(FrameMs);
    Sim.Frame();
    if (GameState == gsNoFight) {
      State.PauseTiming();
      StartFight(Sim);
      ++Fights;
      State.ResumeTiming();
    }
    benchmark::DoNotOptimize(Sim.Screen().Image().constBits());
  }
  State.counters["fps"] = benchmark::Counter(static_cast<double>(State.iterations()),
                                             benchmark::Counter::kIsRate);
  State.counters["fights"] = static_cast<double>(Fights);
}
BENCHMARK(BM_GameFrameFighting)->Args({0, 0})->Args({3, 3})->Args({0, 3});

}  // namespace

BENCHMARK_MAIN();

#pragma once
// Frame figures as multiples of one plain copy of the back buffer, timed in
// the same process, so a reader sees the ratio without running a second
// program and the machine's load weighs on both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "shared/common.h"

namespace bench {

using TClock = std::chrono::steady_clock;

inline double SecondsSince(TClock::time_point Start) {
  return std::chrono::duration<double>(TClock::now() - Start).count();
}

// One memcpy of the 600 by 250 by 32-bit back buffer, in seconds: the median
// of many batches, so a batch that another process interrupted does not count.
inline double BackBufferCopySeconds() {
  static const double Seconds = [] {
    constexpr size_t Pixels = static_cast<size_t>(ArenaWidth) * ArenaHeight;
    std::vector<uint32_t> From(Pixels, 0x00808080u);
    std::vector<uint32_t> To(Pixels);
    constexpr int32_t Batches = 201;
    constexpr int32_t CopiesPerBatch = 20;
    std::vector<double> PerCopy;
    for (int32_t B = 0; B < Batches; ++B) {
      const auto Start = TClock::now();
      for (int32_t I = 0; I < CopiesPerBatch; ++I) {
        std::memcpy(To.data(), From.data(), Pixels * sizeof(uint32_t));
        benchmark::ClobberMemory();
      }
      PerCopy.push_back(SecondsSince(Start) / CopiesPerBatch);
    }
    std::nth_element(PerCopy.begin(), PerCopy.begin() + Batches / 2, PerCopy.end());
    return PerCopy[Batches / 2];
  }();
  return Seconds;
}

// The wall time of a benchmark's loop, less what it spent paused. Start it
// just before the loop.
class TLoopTimer {
 public:
  void Pause() { FPauseStart = TClock::now(); }
  void Resume() { FPaused += SecondsSince(FPauseStart); }
  double Seconds() const { return SecondsSince(FStart) - FPaused; }

 private:
  TClock::time_point FStart = TClock::now();
  TClock::time_point FPauseStart;
  double FPaused = 0;
};

// The loop's time per iteration, in copies.
inline benchmark::Counter CopiesPerIteration(const TLoopTimer& Loop) {
  return benchmark::Counter(Loop.Seconds() / BackBufferCopySeconds(),
                            benchmark::Counter::kAvgIterations);
}

// A part of each iteration that the benchmark timed itself (Seconds summed
// over all iterations), in copies per iteration.
inline benchmark::Counter CopiesOfPart(double Seconds) {
  return benchmark::Counter(Seconds / BackBufferCopySeconds(), benchmark::Counter::kAvgIterations);
}

// The reference itself, as the benchmarks time it: its copies counter reads 1
// when the in-process reference and the benchmark agree.
inline void BM_BackBufferCopy(benchmark::State& State) {
  constexpr size_t Pixels = static_cast<size_t>(ArenaWidth) * ArenaHeight;
  std::vector<uint32_t> From(Pixels, 0x00808080u);
  std::vector<uint32_t> To(Pixels);
  const TLoopTimer Loop;
  for (auto _ : State) {
    std::memcpy(To.data(), From.data(), Pixels * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
  State.counters["copies"] = CopiesPerIteration(Loop);
}

}  // namespace bench

#pragma once
// Frame figures as multiples of one plain copy of the back buffer, timed in
// the same process, so a reader sees the ratio without running a second
// program and the machine's load weighs on both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "shared/common.h"

namespace bench {

using TClock = std::chrono::steady_clock;

inline double SecondsSince(TClock::time_point Start) {
  return std::chrono::duration<double>(TClock::now() - Start).count();
}

// The CPU time of this thread: on a shared machine the wall clock also counts
// the time other processes held the core.
inline double CpuSeconds() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

// One memcpy of the 600 by 250 by 32-bit back buffer, in seconds of CPU time:
// the median of many batches, so that a batch that caches shared with other
// processes slowed down does not count.
inline double BackBufferCopySeconds() {
  static const double Seconds = [] {
    constexpr size_t Pixels = static_cast<size_t>(ArenaWidth) * ArenaHeight;
    std::vector<uint32_t> From(Pixels, 0x00808080u);
    std::vector<uint32_t> To(Pixels);
    constexpr int32_t Batches = 201;
    constexpr int32_t CopiesPerBatch = 20;
    std::vector<double> PerCopy;
    for (int32_t B = 0; B < Batches; ++B) {
      const double Start = CpuSeconds();
      for (int32_t I = 0; I < CopiesPerBatch; ++I) {
        std::memcpy(To.data(), From.data(), Pixels * sizeof(uint32_t));
        benchmark::ClobberMemory();
      }
      PerCopy.push_back((CpuSeconds() - Start) / CopiesPerBatch);
    }
    std::nth_element(PerCopy.begin(), PerCopy.begin() + Batches / 2, PerCopy.end());
    return PerCopy[Batches / 2];
  }();
  return Seconds;
}

// The CPU time of a benchmark's loop, less what it spent paused. Start it
// just before the loop.
class TLoopTimer {
 public:
  void Pause() { FPauseStart = CpuSeconds(); }
  void Resume() { FPaused += CpuSeconds() - FPauseStart; }
  double Seconds() const { return CpuSeconds() - FStart - FPaused; }

 private:
  double FStart = CpuSeconds();
  double FPauseStart = 0;
  double FPaused = 0;
};

// The loop's time per iteration, in copies.
inline benchmark::Counter CopiesPerIteration(const TLoopTimer& Loop) {
  return benchmark::Counter(Loop.Seconds() / BackBufferCopySeconds(),
                            benchmark::Counter::kAvgIterations);
}

// The parts of each iteration, timed by the wall clock (a CPU-time reading
// costs a system call) and summed over all iterations: a part's share of
// their sum, of the loop's CPU time, in copies per iteration.
inline benchmark::Counter CopiesOfPart(double Part, double AllParts, const TLoopTimer& Loop) {
  const double Share = AllParts > 0 ? Part / AllParts : 0;
  return benchmark::Counter(Share * Loop.Seconds() / BackBufferCopySeconds(),
                            benchmark::Counter::kAvgIterations);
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

#pragma once
// Frame figures as multiples of one plain copy of the back buffer, timed in
// the same loop as the frames, so a reader sees the ratio without running a
// second program and the machine's load weighs on both alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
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

// The back buffer's pixels, and one plain copy of them: the unit in which
// every frame figure is given.
constexpr size_t BackBufferPixels = static_cast<size_t>(ArenaWidth) * ArenaHeight;

inline void CopyBackBuffer(uint32_t* To, const uint32_t* From) {
  std::memcpy(To, From, BackBufferPixels * sizeof(uint32_t));
  benchmark::ClobberMemory();
}

// The CPU time of a benchmark's loop, and beside it the reference: Lap, the
// last step of every iteration, ends the iteration's time and times one copy
// of the back buffer right after it. Work and reference thus share the core,
// its caches and the machine's load from moment to moment, and a busy machine
// moves both alike; a reference taken once per process drifted by a third.
// The framework's own time columns count the reference's copies too: read
// the counters. Start it just before the loop.
class TLoopTimer {
 public:
  TLoopTimer() : FFrom(BackBufferPixels, 0x00808080u), FTo(BackBufferPixels) {
    FLapStart = CpuSeconds();
  }
  TLoopTimer(const TLoopTimer&) = delete;
  TLoopTimer& operator=(const TLoopTimer&) = delete;

  // Around work within an iteration that the figures leave out.
  void Pause() { FLoop += CpuSeconds() - FLapStart; }
  void Resume() { FLapStart = CpuSeconds(); }
  // One clock reading ends the iteration and starts the copy, the next ends
  // the copy and starts the next iteration: both sides bear one reading.
  void Lap() {
    const double CopyStart = CpuSeconds();
    FLoop += CopyStart - FLapStart;
    CopyBackBuffer(FTo.data(), FFrom.data());
    FLapStart = CpuSeconds();
    FCopies += FLapStart - CopyStart;
    ++FCopyCount;
  }
  // The iterations' time up to the last lap, less what was paused.
  double Seconds() const { return FLoop; }
  // One copy of the back buffer, the mean over the laps; NaN with no lap, so
  // that a benchmark which forgot to take them shows it.
  double CopySeconds() const {
    return FCopyCount > 0 ? FCopies / static_cast<double>(FCopyCount) : std::nan("");
  }

 private:
  std::vector<uint32_t> FFrom, FTo;
  double FLapStart = 0;
  double FLoop = 0;
  double FCopies = 0;
  int64_t FCopyCount = 0;
};

// The loop's time per iteration, in copies.
inline benchmark::Counter CopiesPerIteration(const TLoopTimer& Loop) {
  return benchmark::Counter(Loop.Seconds() / Loop.CopySeconds(),
                            benchmark::Counter::kAvgIterations);
}

// The parts of each iteration, timed by the wall clock (a CPU-time reading
// costs a system call) and summed over all iterations: a part's share of
// their sum, of the loop's CPU time, in copies per iteration.
inline benchmark::Counter CopiesOfPart(double Part, double AllParts, const TLoopTimer& Loop) {
  const double Share = AllParts > 0 ? Part / AllParts : 0;
  return benchmark::Counter(Share * Loop.Seconds() / Loop.CopySeconds(),
                            benchmark::Counter::kAvgIterations);
}

// Iterations per second of the loop's CPU time, without the reference's.
inline benchmark::Counter IterationsPerSecond(const benchmark::State& State,
                                              const TLoopTimer& Loop) {
  return benchmark::Counter(static_cast<double>(State.iterations()) / Loop.Seconds());
}

// The reference itself, as the benchmarks time it: its copies counter reads 1
// when the reference and the work beside it are timed alike.
inline void BM_BackBufferCopy(benchmark::State& State) {
  std::vector<uint32_t> From(BackBufferPixels, 0x00808080u);
  std::vector<uint32_t> To(BackBufferPixels);
  TLoopTimer Loop;
  for (auto _ : State) {
    CopyBackBuffer(To.data(), From.data());
    Loop.Lap();
  }
  State.counters["copies"] = CopiesPerIteration(Loop);
}

}  // namespace bench

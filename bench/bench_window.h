#pragma once
// What the benchmarks of the real main window share: its frames with their
// repaints, and a main that runs them on the offscreen platform.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench_ratio.h"
#include "platform/paint_box.h"
#include "platform/tick.h"
#include "shell/main.h"

namespace bench {

// The window shown, one idle call an iteration with the repaint that its flip
// asks for delivered, as the event loop does between two idle calls; the
// frame and the paint are also timed apart. The benchmark's argument is the
// paint box's shortest time between two repaints, 0 for one after every flip.
inline void FramesWithPaint(benchmark::State& State, TForm1& Form, ManualClock& Clock,
                            uint32_t FrameMs) {
  Form.FrontBuff->MinShowIntervalMs = static_cast<int32_t>(State.range(0));
  Form.show();
  QApplication::processEvents();
  double Frame = 0, Paint = 0;
  TLoopTimer Loop;
  for (auto _ : State) {
    Clock.Advance(FrameMs);
    auto Start = TClock::now();
    Form.AppIdle();
    Frame += SecondsSince(Start);
    Start = TClock::now();
    QApplication::processEvents();
    Paint += SecondsSince(Start);
    Loop.Lap();
  }
  State.counters["copies"] = CopiesPerIteration(Loop);
  State.counters["frame"] = CopiesOfPart(Frame, Frame + Paint, Loop);
  State.counters["paint"] = CopiesOfPart(Paint, Frame + Paint, Loop);
}

// Runs the benchmarks with no display and no sound card needed.
inline int RunWindowBenchmarks(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench

// The cost of one frame of the main loop in editor mode, run by the real
// window's idle handler on the first phase: while "Play animation" is down
// (the figure and its trajectory), and stopped with the cursor on a knot (the
// knots, the read-out and the knot's path as well); the same frames step by
// step; and the playing frame with the repaint that its flip asks for, on the
// offscreen platform. Every figure is a multiple of one plain copy of the
// back buffer ("copies").
#include <QTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_ratio.h"
#include "bench_window.h"
#include "editor/editor.h"
#include "fighter/fighter.h"
#include "platform/paint_box.h"
#include "platform/tick.h"
#include "shared/common.h"
#include "shell/main.h"

namespace {

constexpr uint32_t FrameMs = 5;

enum TEditorView : int64_t { evPlaying, evStopped };

// The window in editor mode with frames run by hand. Stopped, the cursor
// stands on the head's knot, so that every frame draws all a stopped frame
// can draw.
class TEditorWindow {
 public:
  explicit TEditorWindow(TEditorView View) {
    EditorInitialization();
    Form = std::make_unique<TForm1>();
    Form->IdleTimer->stop();
    Form->EditItemClick();
    if (View == evPlaying) {
      Form->AnimateBtn->click();
    } else {
      const TPoint Head{Knots[ptHead]->ScreenX(), Knots[ptHead]->ScreenY()};
      SetCursorOverride(&Head);
    }
  }
  ~TEditorWindow() {
    SetCursorOverride(nullptr);
    Form->GameItemClick();
    Form.reset();
    EditorFinalization();
  }

  ManualClock Clock{1000};
  std::unique_ptr<TForm1> Form;
};

// Argument: the view.
void BM_EditorFrame(benchmark::State& State) {
  TEditorWindow W(static_cast<TEditorView>(State.range(0)));
  bench::TLoopTimer Loop;
  for (auto _ : State) {
    W.Clock.Advance(FrameMs);
    W.Form->AppIdle();
    benchmark::DoNotOptimize(W.Form->FrontBuff->Image().constBits());
    Loop.Lap();
  }
  State.counters["copies"] = bench::CopiesPerIteration(Loop);
}

// The frame's steps in its order, each timed on its own: the white fill,
// playback, the trajectory, the knots with the read-out and the knot's path
// (stopped only), and the flip. Argument: the view.
void BM_EditorFrameSplit(benchmark::State& State) {
  TEditorWindow W(static_cast<TEditorView>(State.range(0)));
  TForm1& F = *W.Form;
  double Fill = 0, Playback = 0, Trajectory = 0, Markers = 0, Flip = 0;
  const auto Timed = [](double& Sum, auto Step) {
    const auto Start = bench::TClock::now();
    Step();
    Sum += bench::SecondsSince(Start);
  };
  bench::TLoopTimer Loop;
  for (auto _ : State) {
    W.Clock.Advance(FrameMs);
    CurrentTick = GetTickCount();
    Timed(Fill, [&] { F.ClearBackBuffer(); });
    if (Playing) Timed(Playback, [&] { EditFighter->StepPose(); });
    Timed(Trajectory, [&] { EditFighter->DrawTrajectory(); });
    if (!Playing) {
      Timed(Markers, [&] {
        DrawMarkers();
        HoveredKnot = KnotUnderCursor();
        if (HoveredKnot != -1) DrawHoveredKnotPath();
      });
    }
    Timed(Flip, [&] { F.FlipBuffers(); });
    benchmark::DoNotOptimize(F.FrontBuff->Image().constBits());
    Loop.Lap();
  }
  const double All = Fill + Playback + Trajectory + Markers + Flip;
  State.counters["copies"] = bench::CopiesPerIteration(Loop);
  State.counters["fill"] = bench::CopiesOfPart(Fill, All, Loop);
  State.counters["playback"] = bench::CopiesOfPart(Playback, All, Loop);
  State.counters["trajectory"] = bench::CopiesOfPart(Trajectory, All, Loop);
  State.counters["knots"] = bench::CopiesOfPart(Markers, All, Loop);
  State.counters["flip"] = bench::CopiesOfPart(Flip, All, Loop);
}

// The playing frame with the window shown and its repaints delivered.
// Argument: the paint box's shortest time between two repaints, 0 for a
// repaint after every flip.
void BM_EditorFrameWithPaint(benchmark::State& State) {
  TEditorWindow W(evPlaying);
  bench::FramesWithPaint(State, *W.Form, W.Clock, FrameMs);
}

BENCHMARK(bench::BM_BackBufferCopy);
BENCHMARK(BM_EditorFrame)->Arg(evPlaying)->Arg(evStopped);
BENCHMARK(BM_EditorFrameSplit)->Arg(evPlaying)->Arg(evStopped);
BENCHMARK(BM_EditorFrameWithPaint)->Arg(0)->Arg(TPaintBox::DefaultShowIntervalMs);

}  // namespace

int main(int argc, char** argv) { return bench::RunWindowBenchmarks(argc, argv); }

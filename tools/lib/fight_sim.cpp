// The main loop's game frame and fight cycle without a window, for tests, the
// fight tool and the frame benchmark: the arena and the checks around the
// window's own loop.
#include "fight_sim.h"

#include <exception>
#include <sstream>

#include "effects/blood.h"
#include "fighter/fighter.h"
#include "platform/random.h"
#include "shared/phases.h"

namespace {
constexpr uint32_t MinRandomStep = 1;
constexpr uint32_t MaxRandomStep = 40;

// A fixed picture to erase from: a vertical gradient with a darker floor.
void PaintBackground(TBitmap& B) {
  QImage& Img = B.Image();
  for (int32_t Y = 0; Y < Img.height(); ++Y) {
    // Above GroundY both the shade and the blue change by one every two rows: row 100 gives 170,
    // 170, 205. From GroundY down the shade stays at 60 and only the blue keeps falling.
    const int32_t Shade = Y < GroundY ? 120 + Y / 2 : 60;
    const QRgb C = qRgb(Shade, Shade, 255 - Y / 2);
    for (int32_t X = 0; X < Img.width(); ++X) Img.setPixel(X, Y, C);
  }
}
}  // namespace

std::string SkillName(int32_t Skill) {
  switch (Skill) {
    case 0: return "MAX";
    case 3: return "3 (MIN)";
    default: return std::to_string(Skill);
  }
}

// The initializers copy each global that the body then replaces, and the destructor writes the
// copies back. Sims that overlap in time must therefore be destroyed in reverse order of creation,
// or the globals end up pointing into a sim that is gone.
TFightSim::TFightSim(uint32_t Seed, uint32_t StartTick)
    : FClock(StartTick),
      // Only what changed since the last flip, as the main window copies it.
      FLoop([this] { CopyChanges(FrontCanvas, BackCanvas, FFlipped); }),
      FSteps(Seed),
      FSavedLib(PhaseLib),
      FSavedF1(Fighter1),
      FSavedF2(Fighter2),
      FSavedDroplets(DropletList),
      FSavedFront(FrontCanvas),
      FSavedBack(BackCanvas),
      FSavedBackground(BackgroundCanvas),
      FSavedGameState(GameState),
      FSavedEditMode(EditMode),
      FSavedPaused(Paused),
      FSavedTick(CurrentTick),
      FSavedSeed(RandSeed) {
  // The main window's creation, in its order, without the widgets and sound.
  FBack = std::make_unique<TBitmap>(ArenaWidth, ArenaHeight);
  FFront = std::make_unique<TBitmap>(ArenaWidth, ArenaHeight);
  FBackground = std::make_unique<TBitmap>(ArenaWidth, ArenaHeight);
  PaintBackground(*FBackground);
  FrontCanvas = FFront->Canvas();
  BackCanvas = FBack->Canvas();
  BackgroundCanvas = FBackground->Canvas();
  TGameLoop::RestoreBackground();
  EditMode = 0;
  GameState = gsNoFight;
  Paused = false;
  FDroplets = std::make_unique<TDropletList>();
  DropletList = FDroplets.get();
  FLib = std::make_unique<TPhaseLib>();
  PhaseLib = FLib.get();
  FF1 = std::make_unique<TFighter>(1, Fighter1StartX, GroundY, -1);
  FF2 = std::make_unique<TFighter>(2, Fighter2StartX, GroundY, +1);
  Fighter1 = FF1.get();
  Fighter2 = FF2.get();
  CurrentTick = GetTickCount();
  RandSeed = Seed;
  FLoop.FighterUpdated = [this](const TFighter& F) { CheckBounds(F); };
}

TFightSim::~TFightSim() {
  // The fighters go first, while PhaseLib and DropletList still point at live objects; the globals
  // are put back only after everything owned here is released.
  FF1.reset();
  FF2.reset();
  FDroplets.reset();
  FLib.reset();
  PhaseLib = FSavedLib;
  Fighter1 = FSavedF1;
  Fighter2 = FSavedF2;
  DropletList = FSavedDroplets;
  FrontCanvas = FSavedFront;
  BackCanvas = FSavedBack;
  BackgroundCanvas = FSavedBackground;
  GameState = FSavedGameState;
  EditMode = FSavedEditMode;
  Paused = FSavedPaused;
  CurrentTick = FSavedTick;
  RandSeed = FSavedSeed;
}

TFighter* TFightSim::Fighter(int32_t PlayerNo) const {
  return PlayerNo == 1 ? FF1.get() : FF2.get();
}

void TFightSim::NewFight() {
  // No sound device is set up here: the start clip stays silent.
  FLoop.NewFight();
  // RunFight takes gsNoFight as the end only once this flag is set, so a value left from an
  // earlier fight could end the next one before its countdown is over.
  FFightStarted = false;
}

void TFightSim::SampleTick() {
  CurrentTick = GetTickCount();
  // Cleared before the loop runs, so that a break reported by CheckFrame belongs to the frame just
  // played.
  FBoundsBreak.clear();
}

void TFightSim::Frame() {
  SampleTick();
  // Read before the loop runs, because the change from countdown to fighting happens inside it.
  // BeginFrame does not watch for that change and leaves the start time alone.
  const bool Counting = GameState == gsCountdown;
  FLoop.Frame();
  if (Counting && GameState == gsFighting) {
    FFightStart = GetTickCount();
    FFightStarted = true;
  }
}

void TFightSim::BeginFrame() {
  SampleTick();
  FLoop.BeginFrame();
}

// Right after the figure's own update, whose last step is the arena clamp.
void TFightSim::CheckBounds(const TFighter& F) {
  // Keeps the first break of the frame; later updates do not overwrite it. A right edge equal to
  // ArenaWidth still passes.
  if (!FBoundsBreak.empty()) return;
  TRect R;
  F.GetBounds(R);
  if (R.Left < 0 || R.Right > ArenaWidth) {
    std::ostringstream S;
    S << "player " << F.PlayerNo << " bounds " << R.Left << ".." << R.Right << " in state "
      << int(F.State);
    FBoundsBreak = S.str();
  }
}

// Returns the first problem found, or an empty string: bounds, then each fighter's health and
// state, then the droplet count. Health may equal FullHealth, but a state equal to StateCount is
// already out of range.
std::string TFightSim::CheckFrame() const {
  if (!FBoundsBreak.empty()) return FBoundsBreak;
  for (const TFighter* F : {FF1.get(), FF2.get()}) {
    std::ostringstream S;
    if (F->Health < 0 || F->Health > FullHealth)
      S << "player " << F->PlayerNo << " health " << F->Health;
    else if (F->State >= StateCount) S << "player " << F->PlayerNo << " state " << int(F->State);
    if (!S.str().empty()) return S.str();
  }
  if (DropletList->Count() > SimMaxDroplets)
    return "droplets in flight: " + std::to_string(DropletList->Count());
  return {};
}

uint32_t TFightSim::NextStep(const TFightConfig& Config) {
  // A fixed step draws nothing from the generator. StepMs must be above zero, since RunFight's
  // clock moves only by this value and would otherwise never reach its time limit.
  if (!Config.RandomSteps) return Config.StepMs;
  std::uniform_int_distribution<uint32_t> Step(MinRandomStep, MaxRandomStep);
  return Step(FSteps);
}

TFightResult TFightSim::RunFight(const TFightConfig& Config) {
  FF1->Computer = true;
  FF2->Computer = true;
  FF1->Skill = Config.Skill1;
  FF2->Skill = Config.Skill2;
  TFightResult Result;
  NewFight();
  const uint32_t Start = GetTickCount();
  uint32_t DecidedAt = 0;
  bool Decided = false;
  // Unsigned subtraction stays right when the tick count wraps: from 4294967290 to 10 is 16 ms.
  // The limit is tested before the step, so TotalMs can pass it: with a limit of 1000, a step of
  // 40 taken at 990 ends at 1030.
  while (GetTickCount() - Start < Config.MaxFightMs) {
    FClock.Advance(NextStep(Config));
    try {
      Frame();
    } catch (const std::exception& E) {
      // An exception ends the fight as a violation, and its text is kept because CheckFrame is
      // then skipped.
      Result.Violation = std::string("exception: ") + E.what();
    }
    ++Result.Frames;
    if (Result.Violation.empty()) Result.Violation = CheckFrame();
    // Updated before the break, so the peak includes the frame that failed.
    if (DropletList->Count() > Result.MaxDroplets) Result.MaxDroplets = DropletList->Count();
    if (!Result.Violation.empty()) break;
    if (!Decided && GameState == gsDecided) {
      Decided = true;
      DecidedAt = CurrentTick;
    }
    if (FFightStarted && GameState == gsNoFight) {
      Result.Ended = true;
      break;
    }
  }
  Result.TotalMs = GetTickCount() - Start;
  // Counts from the end of the countdown, not from Start: fighting from tick 103000 and decided at
  // 128000 gives 25000.
  if (Decided) Result.FightMs = DecidedAt - FFightStart;
  Result.Health1 = FF1->Health;
  Result.Health2 = FF2->Health;
  Result.State1 = FF1->State;
  Result.State2 = FF2->State;
  // A fight stopped by the time limit or a violation names no winner, even if a fighter has
  // already reached WinnerPhaseEnd.
  if (Result.Ended) {
    if (FF1->State == WinnerPhaseEnd) Result.Winner = 1;
    else if (FF2->State == WinnerPhaseEnd) Result.Winner = 2;
  }
  return Result;
}

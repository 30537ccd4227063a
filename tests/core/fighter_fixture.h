#pragma once
// What the fighter tests share: a library of one phase per state built from a
// test's own pose, two game figures and a droplet list on a manual clock, the
// game globals they replace put back after each test, and a clip buffer that
// logs what it plays.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/blood.h"
#include "effects/sound.h"
#include "fake_sound.h"
#include "fighter/fighter.h"
#include "platform/random.h"
#include "platform/tick.h"
#include "shared/common.h"
#include "shared/phases.h"

namespace fighter_fixture {

// Every point on the origin's vertical: a figure's body centre is its X and
// its bounds run from X - 11 to X + 11. At X 300 on the ground line the head
// is at (300, 100) and the body runs from (300, 150) down to (300, 200).
inline constexpr TPoint Upright[PointCount] = {{0, 143}, {0, 93}, {0, 43}, {0, 80},
                                               {0, 80},  {0, 70}, {0, 70}, {0, 20},
                                               {0, 20},  {0, 0},  {0, 0}};

// The phase length most fixtures need: a step and a wrap.
inline int32_t TwoPositions(const char*) { return 2; }

// F's local point that lands on arena (SX, SY).
inline TPoint LocalPoint(const TFighter& F, int32_t SX, int32_t SY) {
  return TPoint{(SX - F.X) * F.Facing, F.Y - SY};
}

// A clip buffer that logs Entry each time a clip is started on it. It holds
// no samples, so a lock is refused.
inline std::shared_ptr<IDirectSoundBuffer> RecordingBuffer(std::vector<std::string>* Log,
                                                           std::string Entry) {
  auto B = std::make_shared<fake_sound::FakeBuffer>(std::move(Entry), 0);
  B->OnPlay = [Log, Name = B->Name](uint32_t, uint32_t, uint32_t) { Log->push_back(Name); };
  return B;
}

// Base of the fighter fixtures. A test's SetUp calls SetUpArena; TearDown
// frees what it made and gives every global it touched its value back.
class FighterFixture : public ::testing::Test {
 protected:
  explicit FighterFixture(uint32_t StartTick) : Clock(StartTick) {}

  // Saves the globals, then installs a library of one phase per state with
  // Positions(Name) positions of Time ms, each given its pose by Shape,
  // Fighter1 at X1 facing -1 and Fighter2 at X2 facing +1 on the ground line,
  // and an empty droplet list, in game mode with a fight on.
  void SetUpArena(int32_t (*Positions)(const char*), int32_t Time, void (*Shape)(TPhasePosition&),
                  int32_t X1, int32_t X2) {
    SavedLib = PhaseLib;
    SavedF1 = Fighter1;
    SavedF2 = Fighter2;
    SavedDroplets = DropletList;
    SavedGameState = GameState;
    SavedEditMode = EditMode;
    SavedTick = CurrentTick;
    SavedSeed = RandSeed;
    SavedKeys1 = Player1Keys;
    SavedKeys2 = Player2Keys;
    for (int32_t P = 0; P < 2; ++P)
      for (int32_t C = 0; C < SoundClipCount; ++C) SavedClips[P][C] = ClipBuffers[P][C];

    PhaseLib = new TPhaseLib();
    PhaseLib->Clear();
    for (const char* Name : StatePhaseNames) {
      PhaseLib->AddPhase(Name, Positions(Name), Time);
      for (TPhasePosition& Pos : PhaseLib->Find(Name)->Positions) Shape(Pos);
    }
    EditMode = 0;
    GameState = gsFighting;
    Fighter1 = new TFighter(1, X1, GroundY, -1);
    Fighter2 = new TFighter(2, X2, GroundY, 1);
    DropletList = new TDropletList();
  }

  void TearDown() override {
    delete DropletList;
    delete Fighter2;
    delete Fighter1;
    delete PhaseLib;
    PhaseLib = SavedLib;
    Fighter1 = SavedF1;
    Fighter2 = SavedF2;
    DropletList = SavedDroplets;
    GameState = SavedGameState;
    EditMode = SavedEditMode;
    CurrentTick = SavedTick;
    RandSeed = SavedSeed;
    Player1Keys = SavedKeys1;
    Player2Keys = SavedKeys2;
    for (int32_t P = 0; P < 2; ++P)
      for (int32_t C = 0; C < SoundClipCount; ++C) ClipBuffers[P][C] = SavedClips[P][C];
  }

  // From now on every clip played is logged in Log as "<player>:<clip name>".
  static void RecordClips(std::vector<std::string>* Log) {
    for (int32_t P = 0; P < 2; ++P)
      for (int32_t C = 0; C < SoundClipCount; ++C) {
        std::string Name = SoundTable[C].Name;
        Name.resize(Name.size() - 4);  // without ".wav"
        ClipBuffers[P][C] = RecordingBuffer(Log, std::to_string(P + 1) + ":" + Name);
      }
  }

  ManualClock Clock;

 private:
  TPhaseLib* SavedLib = nullptr;
  TFighter* SavedF1 = nullptr;
  TFighter* SavedF2 = nullptr;
  TDropletList* SavedDroplets = nullptr;
  uint8_t SavedGameState = 0;
  uint8_t SavedEditMode = 0;
  uint32_t SavedTick = 0;
  uint32_t SavedSeed = 0;
  TKeyTable SavedKeys1;
  TKeyTable SavedKeys2;
  std::shared_ptr<IDirectSoundBuffer> SavedClips[2][SoundClipCount];
};

}  // namespace fighter_fixture

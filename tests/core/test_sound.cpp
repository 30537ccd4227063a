/*
 * Checks the sound unit in three ways: against a recording double of DirectSound, against the raw
 * bytes of the built-in clips, and on OpenAL Soft itself. The fixture installs a factory that
 * hands out the double; the double and its buffers write their calls to one shared log, so most of
 * those tests compare slices of that log with an expected order. The OpenAL tests start this same
 * program again as a child with its own configuration. An environment variable tells the child its
 * role, and for the punch tests the parent reads the wave file the child's device wrote and looks
 * for the clip in it by correlation.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <AL/alc.h>
#include <AL/alext.h>

#include "effects/sound.h"
#include "fake_sound.h"
#include "platform/errors.h"
#include "sounds/clips.h"

// POSIX leaves the declaration of environ to the program that uses it; RunThisTestInChild copies
// the child's variables from it.
extern char** environ;

namespace {

// ---- A recording double of the device ----

using fake_sound::Fake;
using fake_sound::FakeBuffer;
using fake_sound::Untouched;

// The buffers' script with what the device itself is told and answers.
struct FakeWorld : fake_sound::Script {
  // These three results are answered as they stand, so a test sets one before InitSound to make
  // that step fail.
  HRESULT CreateResult = DS_OK;
  HRESULT CooperativeResult = DS_OK;
  HRESULT PrimaryResult = DS_OK;
  int32_t FailSecondary = -1;   // index of the secondary buffer whose creation fails
  // Counts the secondary buffers asked for, failed ones included, and so gives the next one its
  // index and its name "bN" in the log.
  int32_t Secondaries = 0;
  void* Window = nullptr;
  uint32_t Level = 0;
  // The descriptions are copied as they come in. The formats get a list of their own because a
  // description holds just a pointer to its format, which need not outlive the call.
  DSBUFFERDESC PrimaryDesc;
  std::vector<DSBUFFERDESC> SecondaryDescs;
  std::vector<WAVEFORMATEX> SecondaryFormats;
};

// Points at the running fixture's W and is null outside a SoundOnDouble test. The factory lambda
// captures nothing and the device takes no arguments, so both reach the script through it.
FakeWorld* World = nullptr;

// Answers from World's script and logs each call before it answers, so a refused call shows in the
// log as well.
class FakeDevice : public IDirectSound {
 public:
  // Logs through World, so the last reference to the device must go while World is still set.
  ~FakeDevice() override { World->Log.push_back("device released"); }
  HRESULT SetCooperativeLevel(void* Window, uint32_t Level) override {
    World->Window = Window;
    World->Level = Level;
    World->Log.push_back("SetCooperativeLevel");
    return World->CooperativeResult;
  }
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* Desc, std::shared_ptr<IDirectSoundBuffer>* Buffer,
                            void* Outer) override {
    EXPECT_EQ(Outer, nullptr);
    EXPECT_EQ(*Buffer, nullptr) << "the buffer's old content is released first";
    // The flag alone tells the two kinds apart. The primary buffer is named "primary", has no
    // memory of its own and takes no index, so the first secondary buffer is b0.
    if (Desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
      World->PrimaryDesc = *Desc;
      World->Log.push_back("create primary");
      if (World->PrimaryResult != DS_OK) return World->PrimaryResult;
      *Buffer = std::make_shared<FakeBuffer>("primary", 0, World);
      return DS_OK;
    }
    // The index is used up even when the creation fails: with FailSecondary = 6, b0 to b5 are made
    // and "create b6" is the last creation logged.
    const int32_t Index = World->Secondaries++;
    World->SecondaryDescs.push_back(*Desc);
    World->SecondaryFormats.push_back(*Desc->lpwfxFormat);
    World->Log.push_back("create b" + std::to_string(Index));
    if (Index == World->FailSecondary) return DSERR_OUTOFMEMORY;
    *Buffer = std::make_shared<FakeBuffer>("b" + std::to_string(Index), Desc->dwBufferBytes, World);
    return DS_OK;
  }
};

// Installs the double and leaves every global of the sound unit empty afterwards.
class SoundOnDouble : public ::testing::Test {
 protected:
  void SetUp() override {
    World = &W;
    SetDirectSoundFactory([](const DSGUID* Guid, std::shared_ptr<IDirectSound>* Device, void* Outer) {
      EXPECT_EQ(Guid, nullptr);
      EXPECT_EQ(Outer, nullptr);
      World->Log.push_back("DirectSoundCreate");
      if (World->CreateResult != DS_OK) return World->CreateResult;
      *Device = std::make_shared<FakeDevice>();
      return DS_OK;
    });
    SoundWindow = &WindowStandIn;
  }
  void TearDown() override {
    // Must come first: it drops the buffers and the device, whose release is written to the log,
    // so World and W have to be there still.
    DoneSound();
    SetDirectSoundFactory(nullptr);
    SoundWindow = nullptr;
    World = nullptr;
  }
  // InitSound's message, or "" when it ran through.
  std::string InitMessage() {
    try {
      InitSound();
    } catch (const Exception& E) {
      return E.Message();
    }
    return "";
  }
  // Counts the slots that hold a buffer, out of two players times the clips; 12 after a full
  // InitSound.
  int32_t ClipBufferCount() const {
    int32_t N = 0;
    for (const auto& Row : ClipBuffers)
      for (const auto& Buffer : Row) N += Buffer != nullptr;
    return N;
  }
  // The entries added since Start, which a test takes from W.Log.size() just before the call it
  // watches.
  std::vector<std::string> LogFrom(size_t Start) const {
    return {W.Log.begin() + static_cast<std::ptrdiff_t>(Start), W.Log.end()};
  }

  FakeWorld W;
  int WindowStandIn = 0;
};

// The row of "punch" in SoundTable. Its buffers are b7 for player 1 and b8 for player 2, by 1 + 2
// * 3 + (Player - 1).
constexpr int32_t PunchIndex = 3;
// Sample bytes of each clip without its header, in SoundTable's order; at one byte a sample and
// 5000 samples a second, punch with 848 bytes lasts about 170 ms.
const uint32_t ClipBytes[SoundClipCount] = {1384, 1152, 1976, 848, 1048, 996};
constexpr uint32_t StartBytes = 13560;

// Skips the header of a plain wave image: 12 bytes of RIFF and WAVE, 24 of the format chunk, 8 of
// the data chunk's name and length.
const uint8_t* Samples(const uint8_t* Image) { return Image + 44; }

// Compares the whole log at once, so an extra, missing or swapped call fails it. A new clip or
// another loading order changes the buffer numbers the other tests rely on too.
TEST_F(SoundOnDouble, InitSoundOpensTheDeviceAndLoadsEveryClipInOrder) {
  ASSERT_EQ(InitMessage(), "");
  EXPECT_EQ(W.Window, &WindowStandIn);
  EXPECT_EQ(W.Level, DSSCL_PRIORITY);

  EXPECT_EQ(W.PrimaryDesc.dwSize, 36u);
  EXPECT_EQ(W.PrimaryDesc.dwFlags, DSBCAPS_PRIMARYBUFFER);
  EXPECT_EQ(W.PrimaryDesc.dwBufferBytes, 0u);
  EXPECT_EQ(W.PrimaryDesc.lpwfxFormat, nullptr);
  EXPECT_EQ(W.LastFormat.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(W.LastFormat.nChannels, 1);
  EXPECT_EQ(W.LastFormat.nSamplesPerSec, 5000u);
  EXPECT_EQ(W.LastFormat.wBitsPerSample, 8);
  EXPECT_EQ(W.LastFormat.nBlockAlign, 1);
  EXPECT_EQ(W.LastFormat.nAvgBytesPerSec, 5000u);

  // The start clip first, then each clip for player 1 and player 2.
  std::vector<std::string> Expected = {"DirectSoundCreate", "SetCooperativeLevel", "create primary",
                                       "primary SetFormat", "create b0",
                                       "b0 Lock 0 " + std::to_string(StartBytes) + " 0",
                                       "b0 Unlock " + std::to_string(StartBytes) + " 0"};
  for (int32_t Clip = 0; Clip < SoundClipCount; ++Clip) {
    for (int32_t Player = 0; Player < 2; ++Player) {
      // The start clip took b0, and each clip then takes two numbers in a row: clip 2 has b5 for
      // player 1 and b6 for player 2.
      const std::string B = "b" + std::to_string(1 + 2 * Clip + Player);
      const std::string N = std::to_string(ClipBytes[Clip]);
      Expected.insert(Expected.end(),
                      {"create " + B, B + " Lock 0 " + N + " 0", B + " Unlock " + N + " 0"});
    }
  }
  EXPECT_EQ(W.Log, Expected);

  // One start buffer and two for each of the six clips.
  ASSERT_EQ(W.SecondaryDescs.size(), 13u);
  for (size_t I = 0; I < W.SecondaryDescs.size(); ++I) {
    const DSBUFFERDESC& D = W.SecondaryDescs[I];
    const WAVEFORMATEX& F = W.SecondaryFormats[I];
    EXPECT_EQ(D.dwSize, 36u);
    EXPECT_EQ(D.dwFlags, DSBCAPS_STATIC);
    // At 5000 bytes a second the start buffer holds four seconds and a clip's buffer one, more
    // than the longest of each needs.
    EXPECT_EQ(D.dwBufferBytes, I == 0 ? 20000u : 5000u) << I;
    EXPECT_EQ(D.dwReserved, 0u);
    EXPECT_EQ(F.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(F.nChannels, 1);
    EXPECT_EQ(F.nSamplesPerSec, 5000u);
    EXPECT_EQ(F.nAvgBytesPerSec, 5000u);
    EXPECT_EQ(F.nBlockAlign, 1);
    EXPECT_EQ(F.wBitsPerSample, 8);
    EXPECT_EQ(F.cbSize, 0);
  }
}

// The double fills its memory with a marker, so a write past the clip shows. The first byte behind
// the clip and the last byte of the buffer are the two looked at.
TEST_F(SoundOnDouble, EachBufferHoldsItsClipsSamplesAndNothingElseIsWritten) {
  ASSERT_EQ(InitMessage(), "");
  auto Check = [](const std::shared_ptr<IDirectSoundBuffer>& Buffer, const uint8_t* Image,
                  uint32_t Bytes, const char* What) {
    const std::vector<uint8_t>& M = Fake(Buffer)->Memory;
    EXPECT_EQ(0, std::memcmp(M.data(), Samples(Image), Bytes)) << What;
    EXPECT_EQ(M[Bytes], Untouched) << What;
    EXPECT_EQ(M.back(), Untouched) << What;
  };
  Check(StartSound, StartClip, StartBytes, "start");
  for (int32_t Clip = 0; Clip < SoundClipCount; ++Clip)
    for (int32_t Player = 0; Player < 2; ++Player)
      Check(ClipBuffers[Player][Clip], SoundTable[Clip].Data, ClipBytes[Clip],
            SoundTable[Clip].Name.c_str());
}

TEST_F(SoundOnDouble, SetFormatFailureOfThePrimaryBufferIsIgnored) {
  W.SetFormatResult = DSERR_GENERIC;
  EXPECT_EQ(InitMessage(), "");
  EXPECT_EQ(ClipBufferCount(), 12);
}

// One way for InitSound to fail: Arrange sets the fault in a fresh world, the flags say which
// globals are set afterwards, and ClipBuffersLeft how many clip buffers exist.
struct FailureCase {
  const char* What;
  std::function<void(FakeWorld&)> Arrange;
  const char* Message;
  bool Device, Primary, Start;
  int32_t ClipBuffersLeft;
};

// A buffer is put in its global before it is loaded, so a failed lock or unlock of the start
// buffer still leaves Start true. In the case of player 2's move buffer, b6 fails and b1 to b5
// remain: both copies of cick1 and cick2 and player 1's move.
TEST_F(SoundOnDouble, InitSoundStopsAtTheFirstFailureKeepingWhatItMade) {
  const FailureCase Cases[] = {
      {"no device", [](FakeWorld& F) { F.CreateResult = DSERR_NODRIVER; },
       "Can't create Direct sound object", false, false, false, 0},
      {"cooperative level", [](FakeWorld& F) { F.CooperativeResult = DSERR_GENERIC; },
       "Can't set cooperative level", true, false, false, 0},
      {"primary buffer", [](FakeWorld& F) { F.PrimaryResult = DSERR_GENERIC; },
       "Can't get primary sound buffer", true, false, false, 0},
      {"start buffer", [](FakeWorld& F) { F.FailSecondary = 0; }, "Create Sound Buffer failed",
       true, true, false, 0},
      {"player 2's move buffer", [](FakeWorld& F) { F.FailSecondary = 6; },
       "Create Sound Buffer failed", true, true, true, 5},
      {"locking the start buffer", [](FakeWorld& F) { F.LockResults = {DSERR_GENERIC}; },
       "Unable to Lock Sound Buffer", true, true, true, 0},
      {"unlocking", [](FakeWorld& F) { F.UnlockResult = DSERR_GENERIC; },
       "Unable to UnLock Sound Buffer", true, true, true, 0},
  };
  for (const FailureCase& C : Cases) {
    // Assigned in place, so World keeps pointing at it. The buffers of the case before are gone by
    // then, through the DoneSound at the end of the loop.
    W = FakeWorld();
    C.Arrange(W);
    EXPECT_EQ(InitMessage(), C.Message) << C.What;
    EXPECT_EQ(SoundDevice != nullptr, C.Device) << C.What;
    EXPECT_EQ(PrimaryBuffer != nullptr, C.Primary) << C.What;
    EXPECT_EQ(StartSound != nullptr, C.Start) << C.What;
    EXPECT_EQ(ClipBufferCount(), C.ClipBuffersLeft) << C.What;

    // Whatever is missing stays silent, and nothing raises.
    const size_t Before = W.Log.size();
    for (const char* Name : {"cick1", "cick2", "move", "punch", "jump", "drop"}) {
      EXPECT_NO_THROW(PlayClip(1, Name));
      EXPECT_NO_THROW(PlayClip(2, Name));
    }
    const auto Played = LogFrom(Before);
    // A clip that has a buffer logs three calls, Stop, SetCurrentPosition and Play, and a missing
    // one logs none. The loop asks for every buffer once, so five buffers give 15 entries.
    EXPECT_EQ(static_cast<int32_t>(Played.size()), 3 * C.ClipBuffersLeft) << C.What;

    // Empties the globals for the next case; the device double expects to be handed an empty
    // pointer for each new buffer.
    DoneSound();
    EXPECT_EQ(SoundDevice, nullptr);
  }
}

TEST_F(SoundOnDouble, ALostBufferIsRestoredOnceAndLoaded) {
  // The first lock answers "lost" and the later ones succeed, so the start buffer alone goes
  // through the restore.
  W.LockResults = {DSERR_BUFFERLOST};
  ASSERT_EQ(InitMessage(), "");
  // Entries 0 to 4 are the device, its level, the primary buffer, its format and "create b0"; the
  // loading of b0 starts at entry 5.
  const std::vector<std::string> Start(W.Log.begin() + 5, W.Log.begin() + 9);
  const std::string N = std::to_string(StartBytes);
  EXPECT_EQ(Start, (std::vector<std::string>{"b0 Lock 0 " + N + " 0", "b0 Restore",
                                              "b0 Lock 0 " + N + " 0", "b0 Unlock " + N + " 0"}));
  EXPECT_EQ(0, std::memcmp(Fake(StartSound)->Memory.data(), Samples(StartClip), StartBytes));
}

TEST_F(SoundOnDouble, ABufferLostAgainAfterItsRestoreRaisesWithoutAThirdTry) {
  // The DS_OK at the end would let a third lock succeed, so a retry without a limit would show as
  // an empty message.
  W.LockResults = {DSERR_BUFFERLOST, DSERR_BUFFERLOST, DS_OK};
  EXPECT_EQ(InitMessage(), "Unable to Lock Sound Buffer");
  // Taken to the end of the log, so it also proves that nothing is unlocked and no further buffer
  // is created after the failure.
  const std::vector<std::string> Start(W.Log.begin() + 5, W.Log.end());
  const std::string N = std::to_string(StartBytes);
  EXPECT_EQ(Start, (std::vector<std::string>{"b0 Lock 0 " + N + " 0", "b0 Restore",
                                              "b0 Lock 0 " + N + " 0"}));
}

TEST_F(SoundOnDouble, AnyOtherLockFailureRaisesWithoutARestore) {
  W.LockResults = {DSERR_INVALIDPARAM, DS_OK};
  EXPECT_EQ(InitMessage(), "Unable to Lock Sound Buffer");
  // The failed lock is the last call of all: no restore, no second try.
  EXPECT_EQ(W.Log.back(), "b0 Lock 0 " + std::to_string(StartBytes) + " 0");
}

// 30 bytes from offset 80 of a 100-byte buffer: the lock gives 20 bytes at 80 to 99 and 10 at 0 to
// 9. The source counts from 1, so byte 80 gets 1, byte 99 gets 20, and byte 0 goes on with 21.
TEST_F(SoundOnDouble, WriteBufferContinuesIntoTheSecondRegionOfAWrappingRange) {
  FakeBuffer Buffer("wrap", 100, &W);
  std::vector<uint8_t> Src(30);
  for (size_t I = 0; I < Src.size(); ++I) Src[I] = static_cast<uint8_t>(I + 1);
  WriteBuffer(&Buffer, 80, Src.data(), 30);
  for (uint32_t I = 0; I < 20; ++I) EXPECT_EQ(Buffer.Memory[80 + I], I + 1);
  for (uint32_t I = 0; I < 10; ++I) EXPECT_EQ(Buffer.Memory[I], 21 + I);
  EXPECT_EQ(Buffer.Memory[10], Untouched);
  // Both lengths must go back to Unlock as they were written, not the 30 as one.
  EXPECT_EQ(W.Log.back(), "wrap Unlock 20 10");
}

TEST_F(SoundOnDouble, LoadWavePassesOverChunksBeforeTheDataChunk) {
  // A header, a "LIST" chunk, then "data" with a length above 255.
  std::vector<uint8_t> Image(44 + 12 + 300, 0);
  // The layout is RIFF at 0, WAVE and the format chunk from 8, LIST at 36 with 4 bytes of content
  // at 44, data at 48 with its length at 52, and the samples from 56.
  std::memcpy(Image.data(), "RIFF", 4);
  std::memcpy(Image.data() + 8, "WAVEfmt ", 8);
  std::memcpy(Image.data() + 36, "LIST", 4);
  Image[40] = 4;
  std::memcpy(Image.data() + 44, "INFO", 4);
  std::memcpy(Image.data() + 48, "data", 4);
  // 300 is stored low byte first as 44 and 1. A loader that read just the low byte would lock 44
  // bytes instead of 300.
  Image[52] = 300 & 0xFF;
  Image[53] = 300 >> 8;
  for (size_t I = 0; I < 300; ++I) Image[56 + I] = static_cast<uint8_t>(I * 7);
  std::shared_ptr<IDirectSoundBuffer> Buffer = std::make_shared<FakeBuffer>("wave", 5000, &W);
  LoadWave(Image.data(), Buffer);
  EXPECT_EQ(W.Log.front(), "wave Lock 0 300 0");
  EXPECT_EQ(0, std::memcmp(Fake(Buffer)->Memory.data(), Image.data() + 56, 300));
  EXPECT_EQ(Fake(Buffer)->Memory[300], Untouched);
}

// Stop and the rewind come before Play, since DirectSound goes on from the current position and
// ignores a new start while a buffer is playing.
TEST_F(SoundOnDouble, PlayClipRestartsThatPlayersBufferFromItsStart) {
  ASSERT_EQ(InitMessage(), "");
  for (int32_t Player : {1, 2}) {
    const size_t Before = W.Log.size();
    PlayClip(Player, "punch");
    const std::string B = "b" + std::to_string(1 + 2 * PunchIndex + (Player - 1));
    EXPECT_EQ(LogFrom(Before), (std::vector<std::string>{B + " Stop", B + " SetCurrentPosition 0",
                                                          B + " Play 0 0 0"}))
        << Player;
  }
}

// Names must match in full and in case, and "start" is no clip of a player. An unchanged log shows
// that no buffer was even stopped.
TEST_F(SoundOnDouble, SilentForOtherPlayersAndNamesThatMatchNoClip) {
  ASSERT_EQ(InitMessage(), "");
  const size_t Before = W.Log.size();
  for (int32_t Player : {0, 3, -1}) PlayClip(Player, "punch");
  for (const char* Name : {"Punch", "PUNCH", "punch.wav", "punc", "", "punch ", "start"})
    PlayClip(1, Name);
  EXPECT_EQ(W.Log.size(), Before);
}

// Each player has a copy of the clip, so player 1's second punch cuts off player 1's first and
// leaves player 2's running.
TEST_F(SoundOnDouble, SoundingAgainCutsOnlyThatPlayersCopyOff) {
  ASSERT_EQ(InitMessage(), "");
  FakeBuffer* One = Fake(ClipBuffers[0][PunchIndex]);
  FakeBuffer* Two = Fake(ClipBuffers[1][PunchIndex]);
  PlayClip(1, "punch");
  PlayClip(2, "punch");
  EXPECT_TRUE(One->Playing);
  EXPECT_TRUE(Two->Playing);
  PlayClip(1, "punch");
  EXPECT_EQ(One->CutOff, 1);
  EXPECT_EQ(One->Plays, 2);
  EXPECT_EQ(One->Position, 0u);
  EXPECT_TRUE(Two->Playing);
  EXPECT_EQ(Two->CutOff, 0);
}

// The release goes player by player, b1, b3 to b11 and then b2, b4 to b12, while the creation went
// clip by clip. The device must outlive its buffers, so it goes last.
TEST_F(SoundOnDouble, DoneSoundReleasesClipsByPlayerThenStartPrimaryAndDevice) {
  ASSERT_EQ(InitMessage(), "");
  const size_t Before = W.Log.size();
  DoneSound();
  std::vector<std::string> Expected;
  for (int32_t Player = 0; Player < 2; ++Player)
    for (int32_t Clip = 0; Clip < SoundClipCount; ++Clip)
      Expected.push_back("b" + std::to_string(1 + 2 * Clip + Player) + " released");
  Expected.insert(Expected.end(), {"b0 released", "primary released", "device released"});
  EXPECT_EQ(LogFrom(Before), Expected);
  EXPECT_EQ(SoundDevice, nullptr);
  EXPECT_EQ(PrimaryBuffer, nullptr);
  EXPECT_EQ(StartSound, nullptr);
  EXPECT_EQ(ClipBufferCount(), 0);
}

// ---- The clips held in the program ----

uint32_t U32(const uint8_t* P) { return P[0] | P[1] << 8 | P[2] << 16 | static_cast<uint32_t>(P[3]) << 24; }
// Reads low byte first, byte by byte, so the address needs no alignment and the host's byte order
// does not matter: 0x88, 0x13 gives 5000.
uint16_t U16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | P[1] << 8); }

// Holds the clips to the lengths that ClipBytes and StartBytes repeat and to the 44-byte header
// that Samples skips; a clip with another chunk before its data fails here first.
TEST(SoundClips, AreEightBitMonoWavesAtFiveThousandHertzWithTheTablesLengths) {
  struct {
    const char* Name;
    const uint8_t* Image;
    uint32_t ImageSize;
    uint32_t Bytes;
  } const Clips[] = {
      {"cick1", Cick1Wave, Cick1WaveSize, 1384}, {"cick2", Cick2Wave, Cick2WaveSize, 1152},
      {"move", MoveWave, MoveWaveSize, 1976},    {"punch", PunchWave, PunchWaveSize, 848},
      {"jump", JumpWave, JumpWaveSize, 1048},    {"drop", DropWave, DropWaveSize, 996},
      {"start", StartWave, StartWaveSize, 13560},
  };
  for (const auto& C : Clips) {
    const uint8_t* I = C.Image;
    ASSERT_EQ(C.ImageSize, 44 + C.Bytes) << C.Name;
    EXPECT_EQ(0, std::memcmp(I, "RIFF", 4)) << C.Name;
    // The RIFF length leaves out its own first 8 bytes: punch is 892 bytes in all and says 884.
    EXPECT_EQ(U32(I + 4), C.ImageSize - 8) << C.Name;
    EXPECT_EQ(0, std::memcmp(I + 8, "WAVEfmt ", 8)) << C.Name;
    EXPECT_EQ(U16(I + 20), WAVE_FORMAT_PCM) << C.Name;
    EXPECT_EQ(U16(I + 22), 1) << C.Name;
    EXPECT_EQ(U32(I + 24), 5000u) << C.Name;
    EXPECT_EQ(U32(I + 28), 5000u) << C.Name;
    EXPECT_EQ(U16(I + 32), 1) << C.Name;
    EXPECT_EQ(U16(I + 34), 8) << C.Name;
    EXPECT_EQ(0, std::memcmp(I + 36, "data", 4)) << C.Name;
    EXPECT_EQ(U32(I + 40), C.Bytes) << C.Name;

    // Audible, centred on 128, and ending in silence so the buffer's rest follows on.
    double Sum = 0.0, Squares = 0.0;
    for (uint32_t K = 0; K < C.Bytes; ++K) {
      // Eight-bit wave samples are unsigned with silence at 128, so this maps them to -1 up to
      // just under 1.
      const double V = (I[44 + K] - 128) / 128.0;
      Sum += V;
      Squares += V * V;
    }
    EXPECT_GT(std::sqrt(Squares / C.Bytes), 0.05) << C.Name;
    EXPECT_LT(std::fabs(Sum / C.Bytes), 0.02) << C.Name;
    EXPECT_NEAR(I[44 + C.Bytes - 1], 128, 2) << C.Name;
  }
  EXPECT_EQ(SoundTable[PunchIndex].Data, PunchWave);
  EXPECT_EQ(StartClip, StartWave);
}

// ---- On the real OpenAL Soft device ----

// OpenAL Soft reads its configuration once per process, so a test that needs
// its own driver runs in a fresh copy of this test program.
int RunThisTestInChild(const std::vector<std::string>& Env) {
  // The filter names the test that is running now, so the child enters the same test body and
  // branches there on its environment.
  const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string Filter =
      std::string("--gtest_filter=") + Info->test_suite_name() + "." + Info->name();
  std::vector<std::string> Vars;
  // Drops the caller's own OpenAL Soft settings and any child marks, so the child sees just those
  // in Env.
  for (char** E = environ; *E != nullptr; ++E) {
    const std::string Var = *E;
    if (Var.rfind("ALSOFT_", 0) != 0 && Var.rfind("ZEMBRAT_CHILD", 0) != 0) Vars.push_back(Var);
  }
  Vars.insert(Vars.end(), Env.begin(), Env.end());
  // These pointers lead into the strings of Vars, so Vars must not change until the child has been
  // started. The null ends the list, as it does for the arguments.
  std::vector<char*> EnvP;
  for (std::string& V : Vars) EnvP.push_back(V.data());
  EnvP.push_back(nullptr);
  // The running program's own file under Linux, whatever name or folder it was started from. The
  // strings are not const because the argument list takes char*.
  std::string Self = "/proc/self/exe";
  std::string FilterArg = Filter;
  std::vector<char*> Args = {Self.data(), FilterArg.data(), nullptr};
  pid_t Pid = 0;
  if (posix_spawn(&Pid, Self.c_str(), nullptr, nullptr, Args.data(), EnvP.data()) != 0) return -1;
  int Status = 0;
  waitpid(Pid, &Status, 0);
  // A child that could not start or was ended by a signal gives -1, which is neither success nor
  // kChildHeldBack, so RenderPunch does not try again.
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

// The process number keeps test programs running at the same time apart; leftovers under the same
// name are cleared first.
std::filesystem::path FreshFolder(const std::string& Name) {
  const auto Dir = std::filesystem::temp_directory_path() /
                   ("zembrat_" + Name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(Dir);
  std::filesystem::create_directories(Dir);
  return Dir;
}

// The wave file's first channel as floats in [-1, 1], with its rate.
bool ReadWave(const std::filesystem::path& Path, std::vector<double>& Out, uint32_t& Rate) {
  std::ifstream In(Path, std::ios::binary);
  std::vector<uint8_t> B((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  // A file that is missing or could not be opened reads as empty and ends here.
  if (B.size() < 12 || std::memcmp(B.data(), "RIFF", 4) != 0) return false;
  uint16_t Tag = 0, Channels = 0, Bits = 0;
  size_t Pos = 12;
  // Walks from chunk to chunk: 4 bytes of name, 4 of length, then the content. The format chunk
  // must come before the data, because the samples cannot be read without it.
  while (Pos + 8 <= B.size()) {
    const uint32_t Size = U32(&B[Pos + 4]);
    if (std::memcmp(&B[Pos], "fmt ", 4) == 0) {
      Tag = U16(&B[Pos + 8]);
      Channels = U16(&B[Pos + 10]);
      Rate = U32(&B[Pos + 12]);
      Bits = U16(&B[Pos + 22]);
      // The sub-format starts 24 bytes into the chunk's content, at Pos + 8 + 24, and its first
      // two bytes hold the plain format tag.
      if (Tag == 0xFFFE) Tag = U16(&B[Pos + 32]);  // the sub-format of an extensible header
    } else if (std::memcmp(&B[Pos], "data", 4) == 0) {
      // Without a format the frame would be 0 bytes long and the loop below could not advance.
      if (Channels == 0) return false;
      const size_t Frame = Channels * Bits / 8u;
      // A step is one frame, all channels together, so just the first channel is kept. For mono
      // float that is 1 * 32 / 8 = 4 bytes; a cut-off frame at the end is left out.
      for (size_t P = Pos + 8; P + Frame <= B.size(); P += Frame) {
        if (Tag == 3 && Bits == 32) {
          float F;
          std::memcpy(&F, &B[P], 4);
          Out.push_back(F);
        } else if (Tag == 1 && Bits == 16) {
          Out.push_back(static_cast<int16_t>(U16(&B[P])) / 32768.0);
        } else if (Tag == 1 && Bits == 8) {
          Out.push_back((B[P] - 128) / 128.0);
        } else {
          return false;
        }
      }
      return true;
    }
    // Chunks start at even offsets, so an odd length is followed by one filler byte: 5 bytes of
    // content move Pos on by 14.
    Pos += 8 + Size + (Size & 1);
  }
  return false;
}

// The device's clock: how far its mixer has come, in ns of output. The wave
// driver writes at the pace of the wall clock only roughly (a busy machine
// holds its thread back, then it catches up), so the child times itself by
// what was mixed, not by how long it slept.
int64_t DeviceClockNs() {
  ALCdevice* Device = alcGetContextsDevice(alcGetCurrentContext());
  using GetInt64 = void(ALC_APIENTRY*)(ALCdevice*, ALCenum, ALCsizei, ALCint64SOFT*);
  // Looked up at the first call and kept for the whole process, so a device must be current by
  // then. If the function is missing the clock stays at 0.
  static const auto Get =
      reinterpret_cast<GetInt64>(alcGetProcAddress(Device, "alcGetInteger64vSOFT"));
  ALCint64SOFT Ns = 0;
  if (Get != nullptr) Get(Device, ALC_DEVICE_CLOCK_SOFT, 1, &Ns);
  return Ns;
}

// Waits until the device has mixed Ms beyond From; false when it has not in
// ten seconds of wall time.
bool WaitForMixed(int64_t From, int Ms) {
  for (int Tries = 0; Tries < 10000; ++Tries) {
    // Clock and limit are in nanoseconds: 50 ms is 50,000,000.
    if (DeviceClockNs() - From >= int64_t{Ms} * 1000000) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// The child's status when it could not sound the clip again while the first
// still played: it was held back too long, and the parent tries once more.
constexpr int kChildHeldBack = 75;

// In the child: sounds "punch" for each player named in ZEMBRAT_CHILD_PLAY at
// once, again for each once ZEMBRAT_CHILD_AGAIN_MS of output have been mixed
// when that is set, and lets the device render 400 ms more. True when this is
// the child.
bool PlayPunchInChild() {
  const char* Players = std::getenv("ZEMBRAT_CHILD_PLAY");
  if (Players == nullptr) return false;
  const char* Again = std::getenv("ZEMBRAT_CHILD_AGAIN_MS");
  InitSound();
  ALCdevice* Device = alcGetContextsDevice(alcGetCurrentContext());
  // Without the clock, WaitForMixed would run into its time limit. The failure is recorded and the
  // child still returns true, so it does not go on as a parent and start children itself.
  if (!alcIsExtensionPresent(Device, "ALC_SOFT_device_clock")) {
    ADD_FAILURE() << "the device has no clock";
    return true;
  }
  const int64_t First = DeviceClockNs();
  // Each character is a player's number: "12" sounds the clip for player 1 and then for player 2.
  for (const char* P = Players; *P != 0; ++P) PlayClip(*P - '0', "punch");
  int64_t Last = DeviceClockNs();
  if (Again != nullptr) {
    EXPECT_TRUE(WaitForMixed(First, std::atoi(Again)));
    for (const char* P = Players; *P != 0; ++P) PlayClip(*P - '0', "punch");
    Last = DeviceClockNs();
    // The second start lies at most this far behind the first.
    if (Last - First > 120 * 1000000LL) {
      DoneSound();
      // Leaves at once, past the test framework, whose own exit status would replace this one.
      // Nothing is cleaned up on this way out, so DoneSound has to come before it.
      std::_Exit(kChildHeldBack);
    }
  }
  // The punch lasts about 170 ms, so this leaves some 230 ms of silence behind it for the parent
  // to measure.
  EXPECT_TRUE(WaitForMixed(Last, 400));
  DoneSound();
  return true;
}

// Runs the calling test in a child whose device writes a float wave file;
// with AgainMs, the child sounds the clip a second time that much later.
std::vector<double> RenderPunch(const std::string& Players, uint32_t& Rate,
                                const std::string& AgainMs = "") {
  const auto Dir = FreshFolder("wave");
  const auto Out = Dir / "out.wav";
  const auto Conf = Dir / "alsoft.conf";
  // Mono 32-bit float is one of the formats ReadWave takes. The stream is a temporary, so the file
  // is closed and complete before the child is started.
  std::ofstream(Conf) << "[general]\ndrivers=wave\nchannels=mono\nsample-type=float32\n"
                         "frequency=22050\n\n[wave]\nfile="
                      << Out.string() << "\n";
  std::vector<double> Wave;
  std::vector<std::string> Env = {"ALSOFT_CONF=" + Conf.string(), "ALSOFT_DRIVERS=wave",
                                   "ZEMBRAT_CHILD_PLAY=" + Players};
  if (!AgainMs.empty()) Env.push_back("ZEMBRAT_CHILD_AGAIN_MS=" + AgainMs);
  // Starts as "held back" so that the loop runs at least once; it ends at any other status or
  // after five tries.
  int Status = kChildHeldBack;
  for (int Try = 0; Try < 5 && Status == kChildHeldBack; ++Try) Status = RunThisTestInChild(Env);
  EXPECT_EQ(Status, 0);
  EXPECT_TRUE(ReadWave(Out, Wave, Rate)) << Out;
  std::filesystem::remove_all(Dir);
  return Wave;
}

double Energy(const std::vector<double>& Wave) {
  double Sum = 0.0;
  for (double V : Wave) Sum += V * V;
  return Sum;
}

double Rms(const std::vector<double>& Wave) {
  // The mean is over the whole length, so the empty case is answered apart to keep from dividing
  // by zero.
  return Wave.empty() ? 0.0 : std::sqrt(Energy(Wave) / Wave.size());
}

// The punch clip resampled to Rate, linearly between its samples.
std::vector<double> PunchAt(uint32_t Rate) {
  const uint8_t* Clip = Samples(PunchWave);
  // At 22050 Hz the 848 samples become 3739.
  const size_t Length = static_cast<size_t>(848.0 * Rate / 5000.0);
  std::vector<double> Ref(Length);
  for (size_t M = 0; M < Length; ++M) {
    // The place in the clip that output sample M falls on. At 22050 Hz sample 10 falls on 2.27, so
    // it takes 73 parts in a hundred of Clip[2] and 27 of Clip[3]; behind the last sample the clip
    // runs out to silence.
    const double At = M * 5000.0 / Rate;
    const size_t K = static_cast<size_t>(At);
    const double Frac = At - K;
    const double A = (Clip[K] - 128) / 128.0;
    const double B = K + 1 < 848 ? (Clip[K + 1] - 128) / 128.0 : 0.0;
    Ref[M] = A + (B - A) * Frac;
  }
  return Ref;
}

// The normalised correlation of Ref's first N samples with Wave from Lag on.
double Match(const std::vector<double>& Wave, const std::vector<double>& Ref, size_t Lag, size_t N) {
  // A window that does not fit inside Wave counts as no match, which also keeps the loop from
  // reading past the end.
  if (Lag + N > Wave.size()) return 0.0;
  double Dot = 0.0, Energy = 0.0, RefEnergy = 0.0;
  for (size_t M = 0; M < N; ++M) {
    Dot += Ref[M] * Wave[Lag + M];
    Energy += Wave[Lag + M] * Wave[Lag + M];
    RefEnergy += Ref[M] * Ref[M];
  }
  // Dividing by both energies takes the loudness out: the same shape at half the volume still
  // gives 1. A silent window has no energy and gives 0.
  return Energy <= 0.0 ? 0.0 : Dot / std::sqrt(RefEnergy * Energy);
}

// The lag in [From, To) where Ref's first N samples match Wave best, with Best
// its correlation.
size_t BestLag(const std::vector<double>& Wave, const std::vector<double>& Ref, size_t N,
               size_t From, size_t To, double& Best) {
  // Starting at 0 means that just a positive correlation counts. If there is none, From comes back
  // with Best at 0, so callers check Best before they trust the lag. Of equal matches the earliest
  // wins.
  Best = 0.0;
  size_t Found = From;
  for (size_t Lag = From; Lag < To && Lag + N <= Wave.size(); ++Lag) {
    const double Corr = Match(Wave, Ref, Lag, N);
    if (Corr > Best) Best = Corr, Found = Lag;
  }
  return Found;
}

TEST(SoundOnOpenAL, PunchForPlayerOneReachesTheDevicesOutput) {
  // The child does its part here and returns; what follows runs in the parent.
  if (PlayPunchInChild()) return;
  uint32_t Rate = 0;
  const std::vector<double> Wave = RenderPunch("1", Rate);
  ASSERT_GT(Rate, 0u);
  // Also makes sure that a whole punch fits into Wave, so the range cut out for During stays
  // inside it.
  ASSERT_GT(Wave.size(), Rate / 4) << "the device rendered less than a quarter second";

  // The clip resampled to the device's rate, then its best match in the output.
  const std::vector<double> Ref = PunchAt(Rate);
  const size_t Length = Ref.size();
  double Best = 0.0;
  const size_t BestLagFound = BestLag(Wave, Ref, Length, 0, Rate / 2, Best);
  EXPECT_GT(Best, 0.9) << "the output does not hold the punch clip";

  // Loud where the clip is, and silent after it: the buffer's rest is silence.
  const std::vector<double> During(Wave.begin() + BestLagFound, Wave.begin() + BestLagFound + Length);
  // Leaves 20 ms after the clip for the mixer's resampling to die away; the minimum keeps the
  // start inside the wave.
  const size_t TailStart = std::min(Wave.size(), BestLagFound + Length + Rate / 50);
  const std::vector<double> Tail(Wave.begin() + TailStart, Wave.end());
  EXPECT_GT(Rms(During), 0.05);
  EXPECT_LT(Rms(Tail), Rms(During) / 50);
}

// Sounded again 50 ms of output later, the clip starts over: its opening is
// heard a second time, and from there the whole clip follows alone, not mixed
// with the rest of the first.
TEST(SoundOnOpenAL, SoundingAClipAgainWithinATenthOfASecondRestartsItFromItsBeginning) {
  if (PlayPunchInChild()) return;
  uint32_t Rate = 0;
  const std::vector<double> Wave = RenderPunch("1", Rate, "50");
  ASSERT_GT(Rate, 0u);
  ASSERT_GT(Wave.size(), Rate / 4) << "the device rendered less than a quarter second";
  const std::vector<double> Ref = PunchAt(Rate);
  // 30 ms, 661 samples at 22050 Hz. It is shorter than the 50 ms between the two starts, so the
  // first opening is heard whole before the clip is cut off.
  const size_t Opening = Rate * 30 / 1000;
  // A nearly silent opening would match by chance, so it has to be loud enough to be told apart.
  ASSERT_GT(Rms(std::vector<double>(Ref.begin(), Ref.begin() + Opening)), 0.05);
  double First = 0.0, Second = 0.0;
  const size_t Start1 = BestLag(Wave, Ref, Opening, 0, Rate / 2, First);
  // Starts behind the first opening so as not to find that one again, and looks up to 200 ms after
  // the first start.
  const size_t Start2 = BestLag(Wave, Ref, Opening, Start1 + Opening, Start1 + Rate / 5, Second);
  EXPECT_GT(First, 0.9) << "the first start";
  EXPECT_GT(Second, 0.9) << "no second start of the clip";
  // The child gives up when its second start lies over 120 ms after the first; 150 ms leaves the
  // mixer some room on top.
  EXPECT_LT(Start2 - Start1, Rate * 150 / 1000) << "the second start lies too late";
  // If the rest of the first punch still sounded underneath, the mixture would pull this
  // correlation down.
  EXPECT_GT(Match(Wave, Ref, Start2, Ref.size()), 0.9) << "the whole clip from its second start";
}

TEST(SoundOnOpenAL, BothPlayersCopiesOfAClipSoundTogether) {
  if (PlayPunchInChild()) return;
  uint32_t Rate = 0;
  // Energies, not averages: the silence around the clips differs from run to run.
  const double One = std::sqrt(Energy(RenderPunch("1", Rate)));
  const double Both = std::sqrt(Energy(RenderPunch("12", Rate)));
  // Keeps the ratios below from resting on a nearly silent recording.
  ASSERT_GT(One, 1.0);
  // A second copy adds its energy (sqrt 2 in amplitude when the mixer starts
  // them an update apart, 2 when in step); one cutting the other off gives 1.
  EXPECT_GT(Both / One, 1.3);
  EXPECT_LT(Both / One, 2.1);
}

// The child is given a driver name that does not exist, in the file and in the environment, so no
// device opens. PlayClip and DoneSound must then cope with globals that were never filled.
TEST(SoundOnOpenAL, WithoutAnyDriverInitSoundRaisesAndEveryClipIsSilent) {
  if (std::getenv("ZEMBRAT_CHILD_NODRIVER") != nullptr) {
    try {
      InitSound();
      ADD_FAILURE() << "InitSound opened a device";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), "Can't create Direct sound object");
    }
    EXPECT_EQ(SoundDevice, nullptr);
    EXPECT_NO_THROW(PlayClip(1, "punch"));
    EXPECT_NO_THROW(PlayClip(2, "drop"));
    DoneSound();
    return;
  }
  const auto Dir = FreshFolder("nodriver");
  const auto Conf = Dir / "alsoft.conf";
  std::ofstream(Conf) << "[general]\ndrivers=no-such-driver\n";
  // The parent just needs the child's status: a failed expectation in the child makes it end with
  // a status other than 0.
  EXPECT_EQ(RunThisTestInChild({"ALSOFT_CONF=" + Conf.string(), "ALSOFT_DRIVERS=no-such-driver",
                                "ZEMBRAT_CHILD_NODRIVER=1"}),
            0);
  std::filesystem::remove_all(Dir);
}

}  // namespace

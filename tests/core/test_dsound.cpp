// The OpenAL device layer itself, on OpenAL Soft's null driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dsound.h"

namespace {

// One byte per frame at 5000 frames per second, so byte offsets equal frame numbers and a
// 5000-byte buffer lasts one second.
WAVEFORMATEX Mono8() {
  WAVEFORMATEX F;
  F.wFormatTag = WAVE_FORMAT_PCM;
  F.nChannels = 1;
  F.nSamplesPerSec = 5000;
  F.nAvgBytesPerSec = 5000;
  F.nBlockAlign = 1;
  F.wBitsPerSample = 8;
  return F;
}

// The description keeps only the pointer, so Format must outlive it.
DSBUFFERDESC StaticDesc(const WAVEFORMATEX* Format, uint32_t Bytes) {
  DSBUFFERDESC D;
  D.dwSize = 36;
  D.dwFlags = DSBCAPS_STATIC;
  D.dwBufferBytes = Bytes;
  D.lpwfxFormat = Format;
  return D;
}

// Gives each test its own device and one 5000-byte buffer, the size that the offsets and limits in
// the tests refer to.
class OpenALLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unless told otherwise, no sound card is needed: OpenAL reads this when
    // the process opens its first device.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // A skip in SetUp also skips the test body, so a machine without a device reports a skipped
    // test, not a failure.
    if (DirectSoundCreate(nullptr, &Device, nullptr) != DS_OK) GTEST_SKIP() << "no OpenAL device";
    ASSERT_NE(Device, nullptr);
    const DSBUFFERDESC Desc = StaticDesc(&Format, 5000);
    ASSERT_EQ(Device->CreateSoundBuffer(&Desc, &Buffer, nullptr), DS_OK);
    ASSERT_NE(Buffer, nullptr);
  }
  WAVEFORMATEX Format = Mono8();
  std::shared_ptr<IDirectSound> Device;
  std::shared_ptr<IDirectSoundBuffer> Buffer;
};

TEST_F(OpenALLayer, LockHandsOutOneRegionOrTwoWhereTheRangeWraps) {
  // In the third case 4990 + 20 runs 10 bytes past the end, so 10 bytes come from the tail and 10
  // from the start of the buffer.
  struct Case {
    uint32_t Offset, Bytes, First, Second;
  } const Cases[] = {{0, 100, 100, 0}, {0, 5000, 5000, 0}, {4990, 20, 10, 10}, {1, 5000, 4999, 1}};
  void* Base = nullptr;
  uint32_t All = 0;
  // Locking the whole buffer yields its base address, against which the pointers below are
  // checked. The second region may be null when the caller does not want it.
  ASSERT_EQ(Buffer->Lock(0, 5000, &Base, &All, nullptr, nullptr, 0), DS_OK);
  for (const Case& C : Cases) {
    void* P1 = nullptr;
    // Starts non-null, and B2 at 99, so a range that does not wrap must actively report a null
    // pointer and zero bytes.
    void* P2 = reinterpret_cast<void*>(1);
    uint32_t B1 = 0, B2 = 99;
    ASSERT_EQ(Buffer->Lock(C.Offset, C.Bytes, &P1, &B1, &P2, &B2, 0), DS_OK) << C.Offset;
    EXPECT_EQ(P1, static_cast<uint8_t*>(Base) + C.Offset);
    EXPECT_EQ(B1, C.First) << C.Offset << "+" << C.Bytes;
    EXPECT_EQ(B2, C.Second) << C.Offset << "+" << C.Bytes;
    EXPECT_EQ(P2, C.Second > 0 ? Base : nullptr) << C.Offset << "+" << C.Bytes;
    EXPECT_EQ(Buffer->Unlock(P1, B1, P2, B2), DS_OK);
  }
}

TEST_F(OpenALLayer, LockRefusesRangesOutsideTheBuffer) {
  // Offset 5000 is one past the last byte, and empty or oversized ranges are refused too. In the
  // last case the 32-bit sum wraps to 9, so a check of offset plus length alone would let it
  // through.
  struct Case {
    uint32_t Offset, Bytes;
  } const Cases[] = {{5000, 1}, {0, 0}, {0, 5001}, {0xFFFFFFFFu, 10}};
  for (const Case& C : Cases) {
    void *P1 = nullptr, *P2 = nullptr;
    uint32_t B1 = 0, B2 = 0;
    EXPECT_EQ(Buffer->Lock(C.Offset, C.Bytes, &P1, &B1, &P2, &B2, 0), DSERR_INVALIDPARAM)
        << C.Offset << "+" << C.Bytes;
  }
}

TEST_F(OpenALLayer, ABufferStartsSilentAndKeepsWhatWasWritten) {
  void *P1 = nullptr, *P2 = nullptr;
  uint32_t B1 = 0, B2 = 0;
  ASSERT_EQ(Buffer->Lock(0, 5000, &P1, &B1, &P2, &B2, 0), DS_OK);
  const auto* Bytes = static_cast<uint8_t*>(P1);
  // Unsigned 8-bit samples swing around 128, so that value is silence; zero would be the lowest
  // level.
  EXPECT_EQ(Bytes[0], 128);
  EXPECT_EQ(Bytes[4999], 128);
  std::memset(P1, 200, 10);
  // Reports the 10 bytes written, not the 5000 locked. After the next lock byte 9 holds the new
  // value and byte 10 is still silent.
  ASSERT_EQ(Buffer->Unlock(P1, 10, nullptr, 0), DS_OK);
  ASSERT_EQ(Buffer->Lock(0, 20, &P1, &B1, &P2, &B2, 0), DS_OK);
  EXPECT_EQ(static_cast<uint8_t*>(P1)[9], 200);
  EXPECT_EQ(static_cast<uint8_t*>(P1)[10], 128);
}

TEST_F(OpenALLayer, UnlockRefusesMemoryThatIsNotTheBuffers) {
  uint8_t Elsewhere[16];
  EXPECT_EQ(Buffer->Unlock(Elsewhere, 16, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(OpenALLayer, PlayingStoppingAndPositioningSucceed) {
  EXPECT_EQ(Buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Buffer->Play(0, 0, 0), DS_OK);  // already playing: goes on
  EXPECT_EQ(Buffer->Stop(), DS_OK);
  EXPECT_EQ(Buffer->SetCurrentPosition(0), DS_OK);
  EXPECT_EQ(Buffer->SetCurrentPosition(4999), DS_OK);
  // Positions are byte offsets below the size, so 4999 is the last valid one. The refusal leaves
  // the buffer usable, as the next Play shows.
  EXPECT_EQ(Buffer->SetCurrentPosition(5000), DSERR_INVALIDPARAM);
  EXPECT_EQ(Buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Buffer->Restore(), DS_OK);
  EXPECT_EQ(Buffer->Stop(), DS_OK);
}

TEST_F(OpenALLayer, ABufferKeepsTheDeviceOpenAfterItsLastOtherReference) {
  // Drops the test's own reference; the buffer has to hold another for the calls below to work.
  Device.reset();
  void *P1 = nullptr, *P2 = nullptr;
  uint32_t B1 = 0, B2 = 0;
  ASSERT_EQ(Buffer->Lock(0, 100, &P1, &B1, &P2, &B2, 0), DS_OK);
  EXPECT_EQ(Buffer->Unlock(P1, B1, P2, B2), DS_OK);
  EXPECT_EQ(Buffer->Play(0, 0, 0), DS_OK);
  Buffer.reset();  // frees its source and buffer, then closes the device
}

TEST_F(OpenALLayer, ThePrimaryBufferAcceptsAPcmFormat) {
  DSBUFFERDESC Desc;
  // No size or format is set in this description; the format is given afterwards through
  // SetFormat.
  Desc.dwSize = 36;
  Desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  std::shared_ptr<IDirectSoundBuffer> Primary;
  ASSERT_EQ(Device->CreateSoundBuffer(&Desc, &Primary, nullptr), DS_OK);
  ASSERT_NE(Primary, nullptr);
  EXPECT_EQ(Primary->SetFormat(&Format), DS_OK);
  EXPECT_EQ(Device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
}

// The bad descriptions are refused with an error code, and the output pointer stays null.
TEST_F(OpenALLayer, CreateSoundBufferRefusesDescriptionsItCannotPlay) {
  WAVEFORMATEX NotPcm = Mono8();
  NotPcm.wFormatTag = 3;
  WAVEFORMATEX Bits24 = Mono8();
  Bits24.wBitsPerSample = 24;
  // Keeps 6000 bytes a whole 2000 frames, so the size is no reason for the refusal.
  Bits24.nBlockAlign = 3;
  WAVEFORMATEX Surround = Mono8();
  Surround.nChannels = 6;
  WAVEFORMATEX Stereo16 = Mono8();
  Stereo16.nChannels = 2;
  Stereo16.wBitsPerSample = 16;
  // Four bytes per frame make 5002 bytes end halfway through a frame, at 1250.5.
  Stereo16.nBlockAlign = 4;
  struct Case {
    const char* What;
    DSBUFFERDESC Desc;
  } const Cases[] = {
      {"no format", StaticDesc(nullptr, 5000)},
      {"no bytes", StaticDesc(&Format, 0)},
      {"not PCM", StaticDesc(&NotPcm, 5000)},
      {"24 bits", StaticDesc(&Bits24, 6000)},
      {"six channels", StaticDesc(&Surround, 5000)},
      {"half a frame", StaticDesc(&Stereo16, 5002)},
  };
  for (const Case& C : Cases) {
    std::shared_ptr<IDirectSoundBuffer> Made;
    EXPECT_EQ(Device->CreateSoundBuffer(&C.Desc, &Made, nullptr), DSERR_INVALIDPARAM) << C.What;
    EXPECT_EQ(Made, nullptr) << C.What;
  }
  std::shared_ptr<IDirectSoundBuffer> Made;
  // The same format with 5000 bytes is 1250 whole frames and succeeds, so the refusal above came
  // from the size and not from stereo or 16 bits.
  const DSBUFFERDESC Good = StaticDesc(&Stereo16, 5000);
  EXPECT_EQ(Device->CreateSoundBuffer(&Good, &Made, nullptr), DS_OK);
}

TEST(DirectSoundFactory, ADoubleReplacesTheDeviceUntilAnEmptyFactoryRestoresIt) {
  int Calls = 0;
  // The lambda holds a reference to the local Calls, so it must be uninstalled before this test
  // returns.
  SetDirectSoundFactory([&Calls](const DSGUID*, std::shared_ptr<IDirectSound>*, void*) {
    ++Calls;
    return DSERR_NODRIVER;
  });
  std::shared_ptr<IDirectSound> Device;
  EXPECT_EQ(DirectSoundCreate(nullptr, &Device, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(Calls, 1);
  SetDirectSoundFactory(nullptr);
  // The result is ignored because it depends on the machine having a device; what matters is that
  // Calls stays at 1.
  DirectSoundCreate(nullptr, &Device, nullptr);
  EXPECT_EQ(Calls, 1);
}

}  // namespace

/*
 * Sets up DirectSound, copies the built-in wave images into buffers and restarts those buffers on
 * request. InitSound must run first: it makes the device, then the primary buffer, then for each
 * clip one buffer per player, with CreateBuffer sizing it and LoadWave filling it through
 * WriteBuffer. PlayClip afterwards only looks up a name and rewinds a filled buffer. The device
 * and buffers are globals that DoneSound releases.
 */
#include "effects/sound.h"

#include <cstring>

#include "platform/errors.h"
#include "sounds/clips.h"

// A row's place here is also its clip index in ClipBuffers. Seconds sets the buffer size at 5000
// bytes each, and the clip's samples must fit in it.
const TSoundClip SoundTable[SoundClipCount] = {
    {"cick1.wav", Cick1Wave, 1}, {"cick2.wav", Cick2Wave, 1}, {"move.wav", MoveWave, 1},
    {"punch.wav", PunchWave, 1}, {"jump.wav", JumpWave, 1},   {"drop.wav", DropWave, 1},
};
const uint8_t* const StartClip = StartWave;

std::shared_ptr<IDirectSound> SoundDevice;
std::shared_ptr<IDirectSoundBuffer> PrimaryBuffer;
std::shared_ptr<IDirectSoundBuffer> StartSound;
std::shared_ptr<IDirectSoundBuffer> ClipBuffers[2][SoundClipCount];
// Read when InitSound runs, so it has to be set before that call.
void* SoundWindow = nullptr;

constexpr uint32_t DescriptionSize = 36;
constexpr int32_t ClipRate = 5000;
constexpr uint16_t ClipBits = 8;
constexpr int32_t StartSeconds = 4;

static WAVEFORMATEX PcmFormat(int32_t Rate, uint16_t Bits, bool Stereo) {
  WAVEFORMATEX Format;
  Format.wFormatTag = WAVE_FORMAT_PCM;
  Format.nChannels = Stereo ? 2 : 1;
  Format.nSamplesPerSec = static_cast<uint32_t>(Rate);
  // A block is one sample for every channel. At 8 bits mono it is 1 byte, giving 5000 bytes a
  // second at the clip rate; 16 bits stereo would make it 4.
  Format.nBlockAlign = static_cast<uint16_t>((Bits / 8) * Format.nChannels);
  Format.nAvgBytesPerSec = Format.nBlockAlign * static_cast<uint32_t>(Rate);
  Format.wBitsPerSample = Bits;
  Format.cbSize = 0;
  return Format;
}

// Whatever was made before a failure stays, for DoneSound to release.
void InitSound() {
  if (DirectSoundCreate(nullptr, &SoundDevice, nullptr) != DS_OK)
    throw Exception("Can't create Direct sound object");
  // Priority level is what allows the primary buffer's format to be changed below.
  if (SoundDevice->SetCooperativeLevel(SoundWindow, DSSCL_PRIORITY) != DS_OK)
    throw Exception("Can't set cooperative level");

  DSBUFFERDESC Primary;
  Primary.dwSize = DescriptionSize;
  Primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
  if (SoundDevice->CreateSoundBuffer(&Primary, &PrimaryBuffer, nullptr) != DS_OK)
    throw Exception("Can't get primary sound buffer");

  const WAVEFORMATEX Format = PcmFormat(ClipRate, ClipBits, false);
  PrimaryBuffer->SetFormat(&Format);  // a device that keeps its own format is fine

  CreateBuffer(StartSound, ClipRate, ClipBits, false, StartSeconds);
  LoadWave(StartClip, StartSound);
  for (int32_t Clip = 0; Clip < SoundClipCount; ++Clip) {
    for (int32_t Player = 0; Player < 2; ++Player) {
      CreateBuffer(ClipBuffers[Player][Clip], ClipRate, ClipBits, false, SoundTable[Clip].Seconds);
      LoadWave(SoundTable[Clip].Data, ClipBuffers[Player][Clip]);
    }
  }
}

// Buffers go before the device that made them. Resetting an empty pointer does nothing, so this
// also works after an InitSound that stopped halfway, or when called twice.
void DoneSound() {
  for (auto& PlayerBuffers : ClipBuffers)
    for (auto& Buffer : PlayerBuffers) Buffer.reset();
  StartSound.reset();
  PrimaryBuffer.reset();
  SoundDevice.reset();
}

void CreateBuffer(std::shared_ptr<IDirectSoundBuffer>& Buf, int32_t Rate, uint16_t Bits,
                  bool Stereo, int32_t Seconds) {
  const WAVEFORMATEX Format = PcmFormat(Rate, Bits, Stereo);
  DSBUFFERDESC Desc;
  Desc.dwSize = DescriptionSize;
  Desc.dwFlags = DSBCAPS_STATIC;
  // Four seconds of the start sound come to 20000 bytes, a one-second clip to 5000.
  Desc.dwBufferBytes = static_cast<uint32_t>(Seconds) * Format.nAvgBytesPerSec;
  Desc.dwReserved = 0;
  // Points at the local above, which therefore has to live until the buffer has been created.
  Desc.lpwfxFormat = &Format;

  // The old buffer is let go first, so a failure cannot leave it behind looking like the new one.
  Buf.reset();
  if (SoundDevice->CreateSoundBuffer(&Desc, &Buf, nullptr) != DS_OK)
    throw Exception("Create Sound Buffer failed");
}

void WriteBuffer(IDirectSoundBuffer* Buf, uint32_t Offset, const void* Src, uint32_t Size) {
  void* Ptr1 = nullptr;
  void* Ptr2 = nullptr;
  uint32_t Bytes1 = 0;
  uint32_t Bytes2 = 0;
  HRESULT Result = Buf->Lock(Offset, Size, &Ptr1, &Bytes1, &Ptr2, &Bytes2, 0);
  // A lost buffer gets one restore and one more try, nothing further.
  if (Result == DSERR_BUFFERLOST) {
    Buf->Restore();
    Result = Buf->Lock(Offset, Size, &Ptr1, &Bytes1, &Ptr2, &Bytes2, 0);
  }
  if (Result != DS_OK) throw Exception("Unable to Lock Sound Buffer");

  const auto* Bytes = static_cast<const uint8_t*>(Src);
  std::memcpy(Ptr1, Bytes, Bytes1);
  // A range that runs past the buffer's end comes back in two parts. Locking 2000 bytes at offset
  // 4000 of a 5000-byte buffer gives 1000 there and 1000 at the start; without a wrap the second
  // pointer is null.
  if (Ptr2 != nullptr) std::memcpy(Ptr2, Bytes + Bytes1, Bytes2);
  if (Buf->Unlock(Ptr1, Bytes1, Ptr2, Bytes2) != DS_OK)
    throw Exception("Unable to UnLock Sound Buffer");
}

// Only the "data" chunk is read; the format chunk must already match the buffer.
void LoadWave(const uint8_t* Image, std::shared_ptr<IDirectSoundBuffer>& Buf) {
  // The search goes byte by byte because the format chunk may be longer or other chunks may follow
  // it. In a plain 44-byte header the tag is at 36, the length at 40 and the samples at 44.
  size_t Tag = 24;
  while (std::memcmp(Image + Tag, "data", 4) != 0) ++Tag;
  const uint8_t* Length = Image + Tag + 4;
  // The length is stored low byte first and put together by hand, so alignment and the machine's
  // byte order do not matter: 88 13 00 00 in hex gives 5000.
  const uint32_t Size = static_cast<uint32_t>(Length[0]) | static_cast<uint32_t>(Length[1]) << 8 |
                        static_cast<uint32_t>(Length[2]) << 16 |
                        static_cast<uint32_t>(Length[3]) << 24;
  WriteBuffer(Buf.get(), 0, Image + Tag + 8, Size);
}

// Called during a fight: it builds no string and copies nothing, it only
// compares the name in place and restarts an existing buffer.
void PlayClip(int32_t Player, const std::string& Name) {
  // The editor's figure has player number 0 and so stays silent.
  if (Player != 1 && Player != 2) return;
  static constexpr char Extension[] = ".wav";
  constexpr size_t ExtensionLength = sizeof(Extension) - 1;
  for (int32_t Clip = 0; Clip < SoundClipCount; ++Clip) {
    const std::string& Entry = SoundTable[Clip].Name;
    // Name comes without its extension: "punch" has 5 characters and matches the 9 of "punch.wav".
    // The size test goes first because it keeps the later compare positions inside Entry. An
    // unknown name plays nothing.
    const bool Matches = Entry.size() == Name.size() + ExtensionLength &&
                         Entry.compare(0, Name.size(), Name) == 0 &&
                         Entry.compare(Name.size(), ExtensionLength, Extension) == 0;
    IDirectSoundBuffer* Buffer = ClipBuffers[Player - 1][Clip].get();
    if (Matches && Buffer != nullptr) {
      // Play alone would not restart a buffer that is still sounding, so it is stopped and rewound
      // first.
      Buffer->Stop();
      Buffer->SetCurrentPosition(0);
      Buffer->Play(0, 0, 0);
    }
  }
}

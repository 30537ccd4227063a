#pragma once
// The built-in sound clips, loaded once into static buffers: one buffer per clip
// and player, so both figures can sound the same clip at once.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dsound.h"

struct TSoundClip {
  std::string Name;  // file name including ".wav", at most 24 characters
  const uint8_t* Data;  // a RIFF WAVE image held in the program
  int32_t Seconds;      // length of each of its buffers
};

constexpr int32_t SoundClipCount = 6;
extern const TSoundClip SoundTable[SoundClipCount];
extern const uint8_t* const StartClip;

extern std::shared_ptr<IDirectSound> SoundDevice;
extern std::shared_ptr<IDirectSoundBuffer> PrimaryBuffer;
extern std::shared_ptr<IDirectSoundBuffer> StartSound;
// Indexed [player - 1][clip]: the buffers of players 1 and 2.
extern std::shared_ptr<IDirectSoundBuffer> ClipBuffers[2][SoundClipCount];

// The window handle given to the device's cooperative level.
extern void* SoundWindow;

void InitSound();  // raises on the first failure, keeping what it made
void DoneSound();
void PlayClip(int32_t Player, const std::string& Name);

void CreateBuffer(std::shared_ptr<IDirectSoundBuffer>& Buf, int32_t Rate, uint16_t Bits,
                  bool Stereo, int32_t Seconds);
void WriteBuffer(IDirectSoundBuffer* Buf, uint32_t Offset, const void* Src, uint32_t Size);
void LoadWave(const uint8_t* Image, std::shared_ptr<IDirectSoundBuffer>& Buf);

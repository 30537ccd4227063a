#pragma once
// The game's sound clips as RIFF WAVE images (PCM, mono, 5000 samples per
// second, 8-bit unsigned), synthesized at build time by generate_sounds.
#include <cstdint>

extern const uint8_t Cick1Wave[];
extern const uint32_t Cick1WaveSize;
extern const uint8_t Cick2Wave[];
extern const uint32_t Cick2WaveSize;
extern const uint8_t MoveWave[];
extern const uint32_t MoveWaveSize;
extern const uint8_t PunchWave[];
extern const uint32_t PunchWaveSize;
extern const uint8_t JumpWave[];
extern const uint32_t JumpWaveSize;
extern const uint8_t DropWave[];
extern const uint32_t DropWaveSize;
extern const uint8_t StartWave[];
extern const uint32_t StartWaveSize;

#pragma once
// A small DirectSound-like device layer: exactly the calls the sound clips need.
// The real device runs on OpenAL Soft; tests install a double through
// SetDirectSoundFactory to force failures.
#include <cstdint>
#include <functional>
#include <memory>

using HRESULT = int32_t;

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096);

constexpr uint32_t DSSCL_PRIORITY = 2;
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 1;
constexpr uint32_t DSBCAPS_STATIC = 2;
constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
  uint16_t wFormatTag = 0;
  uint16_t nChannels = 0;
  uint32_t nSamplesPerSec = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint16_t nBlockAlign = 0;
  uint16_t wBitsPerSample = 0;
  uint16_t cbSize = 0;
};

struct DSGUID {
  uint8_t Bytes[16] = {};
};

struct DSBUFFERDESC {
  uint32_t dwSize = 0;
  uint32_t dwFlags = 0;
  uint32_t dwBufferBytes = 0;
  uint32_t dwReserved = 0;
  const WAVEFORMATEX* lpwfxFormat = nullptr;
  DSGUID guid3DAlgorithm;
};

class IDirectSoundBuffer {
 public:
  virtual ~IDirectSoundBuffer() = default;
  virtual HRESULT SetFormat(const WAVEFORMATEX* Format) = 0;
  // Hands out the range [Offset, Offset + Bytes) of the buffer's memory; a range
  // that wraps past the end comes back as a second region from the start.
  virtual HRESULT Lock(uint32_t Offset, uint32_t Bytes, void** Ptr1, uint32_t* Bytes1, void** Ptr2,
                       uint32_t* Bytes2, uint32_t Flags) = 0;
  virtual HRESULT Unlock(void* Ptr1, uint32_t Bytes1, void* Ptr2, uint32_t Bytes2) = 0;
  virtual HRESULT Restore() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT SetCurrentPosition(uint32_t Position) = 0;
  virtual HRESULT Play(uint32_t Reserved, uint32_t Priority, uint32_t Flags) = 0;
};

class IDirectSound {
 public:
  virtual ~IDirectSound() = default;
  virtual HRESULT SetCooperativeLevel(void* Window, uint32_t Level) = 0;
  virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* Desc,
                                    std::shared_ptr<IDirectSoundBuffer>* Buffer,
                                    void* Outer) = 0;
};

// Opens the default device (Guid null). Holding the returned reference keeps the
// device open; releasing the last one closes it.
HRESULT DirectSoundCreate(const DSGUID* Guid, std::shared_ptr<IDirectSound>* Device, void* Outer);

using DirectSoundFactory =
    std::function<HRESULT(const DSGUID*, std::shared_ptr<IDirectSound>*, void*)>;
// Tests put a double in place of the real device; an empty function restores it.
void SetDirectSoundFactory(DirectSoundFactory Factory);

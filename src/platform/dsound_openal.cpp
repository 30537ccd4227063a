// The sound device on OpenAL Soft: one AL source and one AL buffer per static
// buffer, so every buffer plays on its own and overlaps the others.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <vector>

#include "platform/dsound.h"

namespace {

class OpenALDevice;

// Every AL call runs in the device's context; with one device open this is a
// single comparison.
void MakeCurrent(ALCcontext* Context) {
  if (alcGetCurrentContext() != Context) alcMakeContextCurrent(Context);
}

// The primary buffer only stands for the device's output format, which
// OpenAL chooses itself: accepting the format is all it does.
class PrimaryStandIn : public IDirectSoundBuffer {
 public:
  HRESULT SetFormat(const WAVEFORMATEX* Format) override {
    return Format != nullptr && Format->wFormatTag == WAVE_FORMAT_PCM ? DS_OK : DSERR_INVALIDPARAM;
  }
  HRESULT Lock(uint32_t, uint32_t, void**, uint32_t*, void**, uint32_t*, uint32_t) override {
    return DSERR_INVALIDPARAM;
  }
  HRESULT Unlock(void*, uint32_t, void*, uint32_t) override { return DSERR_INVALIDPARAM; }
  HRESULT Restore() override { return DS_OK; }
  HRESULT Stop() override { return DS_OK; }
  HRESULT SetCurrentPosition(uint32_t) override { return DSERR_INVALIDPARAM; }
  HRESULT Play(uint32_t, uint32_t, uint32_t) override { return DS_OK; }
};

class OpenALDevice : public IDirectSound {
 public:
  OpenALDevice(ALCdevice* Device, ALCcontext* Context) : FDevice(Device), FContext(Context) {}
  ~OpenALDevice() override {
    if (alcGetCurrentContext() == FContext) alcMakeContextCurrent(nullptr);
    alcDestroyContext(FContext);
    alcCloseDevice(FDevice);
  }
  OpenALDevice(const OpenALDevice&) = delete;
  OpenALDevice& operator=(const OpenALDevice&) = delete;

  // The window only matters to a device that shares the sound card between
  // programs; OpenAL mixes everyone's output itself.
  HRESULT SetCooperativeLevel(void*, uint32_t) override { return DS_OK; }
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* Desc, std::shared_ptr<IDirectSoundBuffer>* Buffer,
                            void* Outer) override;

  ALCcontext* Context() const { return FContext; }
  void SetSelf(const std::shared_ptr<OpenALDevice>& Self) { FSelf = Self; }

 private:
  ALCdevice* FDevice;
  ALCcontext* FContext;
  std::weak_ptr<OpenALDevice> FSelf;  // handed to each buffer, which keeps the device open
};

// A static buffer: its bytes live in memory, where Lock hands them out, and
// Unlock uploads them whole to the AL buffer.
class StaticBuffer : public IDirectSoundBuffer {
 public:
  StaticBuffer(std::shared_ptr<OpenALDevice> Device, ALuint Buffer, ALuint Source, ALenum Format,
               ALsizei Rate, uint32_t Bytes, uint8_t Silence)
      : FDevice(std::move(Device)),
        FBuffer(Buffer),
        FSource(Source),
        FFormat(Format),
        FRate(Rate),
        FMemory(Bytes, Silence) {}
  ~StaticBuffer() override {
    MakeCurrent(FDevice->Context());
    alSourceStop(FSource);
    alSourcei(FSource, AL_BUFFER, 0);
    alDeleteSources(1, &FSource);
    alDeleteBuffers(1, &FBuffer);
  }
  StaticBuffer(const StaticBuffer&) = delete;
  StaticBuffer& operator=(const StaticBuffer&) = delete;

  HRESULT Upload() {
    MakeCurrent(FDevice->Context());
    alGetError();
    alSourceStop(FSource);
    // A buffer attached to a source cannot take new data.
    alSourcei(FSource, AL_BUFFER, 0);
    alBufferData(FBuffer, FFormat, FMemory.data(), static_cast<ALsizei>(FMemory.size()), FRate);
    alSourcei(FSource, AL_BUFFER, static_cast<ALint>(FBuffer));
    FPending = 0;
    return alGetError() == AL_NO_ERROR ? DS_OK : DSERR_GENERIC;
  }

  HRESULT SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDPARAM; }

  HRESULT Lock(uint32_t Offset, uint32_t Bytes, void** Ptr1, uint32_t* Bytes1, void** Ptr2,
               uint32_t* Bytes2, uint32_t) override {
    const auto Size = static_cast<uint32_t>(FMemory.size());
    if (Ptr1 == nullptr || Bytes1 == nullptr || Offset >= Size || Bytes == 0 || Bytes > Size)
      return DSERR_INVALIDPARAM;
    const uint32_t First = std::min(Bytes, Size - Offset);
    const uint32_t Second = Bytes - First;
    if (Second > 0 && (Ptr2 == nullptr || Bytes2 == nullptr)) return DSERR_INVALIDPARAM;
    *Ptr1 = FMemory.data() + Offset;
    *Bytes1 = First;
    if (Ptr2 != nullptr) *Ptr2 = Second > 0 ? FMemory.data() : nullptr;
    if (Bytes2 != nullptr) *Bytes2 = Second;
    return DS_OK;
  }

  HRESULT Unlock(void* Ptr1, uint32_t Bytes1, void* Ptr2, uint32_t Bytes2) override {
    if (!Inside(Ptr1, Bytes1) || (Ptr2 != nullptr && !Inside(Ptr2, Bytes2)))
      return DSERR_INVALIDPARAM;
    return Upload();
  }

  // Our memory is never taken away, so there is nothing to restore.
  HRESULT Restore() override { return DS_OK; }

  // Stopping keeps the position, so a later Play without a new position goes on.
  HRESULT Stop() override {
    const ALint State = SourceState();
    if (State == AL_PLAYING || State == AL_PAUSED) {
      ALint Offset = 0;
      alGetSourcei(FSource, AL_BYTE_OFFSET, &Offset);
      FPending = static_cast<uint32_t>(std::max(Offset, 0));
      alSourceStop(FSource);
    }
    return DS_OK;
  }

  HRESULT SetCurrentPosition(uint32_t Position) override {
    if (Position >= FMemory.size()) return DSERR_INVALIDPARAM;
    const ALint State = SourceState();
    if (State == AL_PLAYING)
      alSourcei(FSource, AL_BYTE_OFFSET, static_cast<ALint>(Position));
    else
      FPending = Position;
    return DS_OK;
  }

  // Once, not looping, from the current position; a playing buffer goes on.
  HRESULT Play(uint32_t, uint32_t, uint32_t) override {
    const ALint State = SourceState();
    if (State == AL_PLAYING) return DS_OK;
    alGetError();
    alSourcei(FSource, AL_LOOPING, AL_FALSE);
    // A position set on a still source applies when it starts.
    if (FPending != 0) alSourcei(FSource, AL_BYTE_OFFSET, static_cast<ALint>(FPending));
    alSourcePlay(FSource);
    FPending = 0;
    return alGetError() == AL_NO_ERROR ? DS_OK : DSERR_GENERIC;
  }

 private:
  ALint SourceState() const {
    MakeCurrent(FDevice->Context());
    ALint State = AL_STOPPED;
    alGetSourcei(FSource, AL_SOURCE_STATE, &State);
    return State;
  }

  bool Inside(const void* Ptr, uint32_t Bytes) const {
    const auto* P = static_cast<const uint8_t*>(Ptr);
    return P >= FMemory.data() && Bytes <= FMemory.size() &&
           static_cast<size_t>(P - FMemory.data()) <= FMemory.size() - Bytes;
  }

  std::shared_ptr<OpenALDevice> FDevice;  // released after the AL objects, in the destructor
  ALuint FBuffer;
  ALuint FSource;
  ALenum FFormat;
  ALsizei FRate;
  std::vector<uint8_t> FMemory;
  uint32_t FPending = 0;  // where the next Play starts
};

ALenum ALFormatOf(const WAVEFORMATEX& Format) {
  if (Format.nChannels == 1 && Format.wBitsPerSample == 8) return AL_FORMAT_MONO8;
  if (Format.nChannels == 1 && Format.wBitsPerSample == 16) return AL_FORMAT_MONO16;
  if (Format.nChannels == 2 && Format.wBitsPerSample == 8) return AL_FORMAT_STEREO8;
  if (Format.nChannels == 2 && Format.wBitsPerSample == 16) return AL_FORMAT_STEREO16;
  return AL_NONE;
}

HRESULT OpenALDevice::CreateSoundBuffer(const DSBUFFERDESC* Desc,
                                        std::shared_ptr<IDirectSoundBuffer>* Buffer, void* Outer) {
  if (Desc == nullptr || Buffer == nullptr || Outer != nullptr) return DSERR_INVALIDPARAM;
  Buffer->reset();
  if (Desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
    *Buffer = std::make_shared<PrimaryStandIn>();
    return DS_OK;
  }
  const WAVEFORMATEX* Format = Desc->lpwfxFormat;
  if (Format == nullptr || Format->wFormatTag != WAVE_FORMAT_PCM || Format->nSamplesPerSec == 0 ||
      Format->nBlockAlign == 0 || Desc->dwBufferBytes == 0 ||
      Desc->dwBufferBytes % Format->nBlockAlign != 0)
    return DSERR_INVALIDPARAM;
  const ALenum ALFormat = ALFormatOf(*Format);
  if (ALFormat == AL_NONE) return DSERR_INVALIDPARAM;

  MakeCurrent(FContext);
  alGetError();
  ALuint Source = 0;
  ALuint Data = 0;
  alGenSources(1, &Source);
  if (alGetError() != AL_NO_ERROR) return DSERR_OUTOFMEMORY;
  alGenBuffers(1, &Data);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &Source);
    return DSERR_OUTOFMEMORY;
  }
  // Heard as it is, wherever the listener stands.
  alSourcei(Source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(Source, AL_POSITION, 0.0F, 0.0F, 0.0F);

  const uint8_t Silence = Format->wBitsPerSample == 8 ? 128 : 0;
  auto Made = std::make_shared<StaticBuffer>(FSelf.lock(), Data, Source, ALFormat,
                                             static_cast<ALsizei>(Format->nSamplesPerSec),
                                             Desc->dwBufferBytes, Silence);
  // Start out holding silence, so a Play before any Unlock is quiet, not an error.
  if (Made->Upload() != DS_OK) return DSERR_GENERIC;
  *Buffer = std::move(Made);
  return DS_OK;
}

HRESULT OpenDefaultDevice(const DSGUID* Guid, std::shared_ptr<IDirectSound>* Device, void* Outer) {
  if (Device == nullptr || Outer != nullptr) return DSERR_INVALIDPARAM;
  Device->reset();
  if (Guid != nullptr) return DSERR_NODRIVER;  // only the default device is known
  ALCdevice* ALDevice = alcOpenDevice(nullptr);
  if (ALDevice == nullptr) return DSERR_NODRIVER;
  ALCcontext* Context = alcCreateContext(ALDevice, nullptr);
  if (Context == nullptr) {
    alcCloseDevice(ALDevice);
    return DSERR_NODRIVER;
  }
  alcMakeContextCurrent(Context);
  auto Made = std::make_shared<OpenALDevice>(ALDevice, Context);
  Made->SetSelf(Made);
  *Device = std::move(Made);
  return DS_OK;
}

DirectSoundFactory& CurrentFactory() {
  static DirectSoundFactory Current;
  return Current;
}

}  // namespace

HRESULT DirectSoundCreate(const DSGUID* Guid, std::shared_ptr<IDirectSound>* Device, void* Outer) {
  if (CurrentFactory()) return CurrentFactory()(Guid, Device, Outer);
  return OpenDefaultDevice(Guid, Device, Outer);
}

void SetDirectSoundFactory(DirectSoundFactory Factory) { CurrentFactory() = std::move(Factory); }

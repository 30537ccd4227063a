#pragma once
// A sound buffer double for the tests: it holds its samples in memory, hands
// them out as the device would, remembers what it was last told, and, given a
// script, logs every call there and answers what the script says.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dsound.h"

namespace fake_sound {

// What a set of buffers shares: the log of their calls, each as
// "<name> <call> <arguments>", and the results they answer.
struct Script {
  std::vector<std::string> Log;
  HRESULT SetFormatResult = DS_OK;
  std::deque<HRESULT> LockResults;  // consumed one per Lock; DS_OK when empty
  HRESULT UnlockResult = DS_OK;
  WAVEFORMATEX LastFormat;          // the format last set on any of them
};

// The fill of memory nothing has written to.
inline constexpr uint8_t Untouched = 0xEE;

class FakeBuffer : public IDirectSoundBuffer {
 public:
  FakeBuffer(std::string AName, uint32_t Bytes, Script* AScript = nullptr)
      : Name(std::move(AName)), Memory(Bytes, Untouched), FScript(AScript) {}
  ~FakeBuffer() override { Note(" released"); }

  HRESULT SetFormat(const WAVEFORMATEX* Format) override {
    Note(" SetFormat");
    if (FScript == nullptr) return DS_OK;
    FScript->LastFormat = *Format;
    return FScript->SetFormatResult;
  }
  // A range may wrap past the end into a second region; one that does not
  // fit the buffer at all is refused.
  HRESULT Lock(uint32_t Offset, uint32_t Bytes, void** Ptr1, uint32_t* Bytes1, void** Ptr2,
               uint32_t* Bytes2, uint32_t Flags) override {
    Note(" Lock " + std::to_string(Offset) + " " + std::to_string(Bytes) + " " +
         std::to_string(Flags));
    if (FScript != nullptr && !FScript->LockResults.empty()) {
      const HRESULT Result = FScript->LockResults.front();
      FScript->LockResults.pop_front();
      if (Result != DS_OK) return Result;
    }
    const auto Size = static_cast<uint32_t>(Memory.size());
    if (Offset >= Size || Bytes > Size) return DSERR_INVALIDPARAM;
    *Bytes1 = std::min(Bytes, Size - Offset);
    *Ptr1 = Memory.data() + Offset;
    *Bytes2 = Bytes - *Bytes1;
    *Ptr2 = *Bytes2 > 0 ? Memory.data() : nullptr;
    return DS_OK;
  }
  HRESULT Unlock(void*, uint32_t Bytes1, void*, uint32_t Bytes2) override {
    Note(" Unlock " + std::to_string(Bytes1) + " " + std::to_string(Bytes2));
    return FScript != nullptr ? FScript->UnlockResult : DS_OK;
  }
  HRESULT Restore() override {
    Note(" Restore");
    return DS_OK;
  }
  HRESULT Stop() override {
    Note(" Stop");
    if (Playing) ++CutOff;
    Playing = false;
    return DS_OK;
  }
  HRESULT SetCurrentPosition(uint32_t APosition) override {
    Note(" SetCurrentPosition " + std::to_string(APosition));
    Position = APosition;
    return DS_OK;
  }
  HRESULT Play(uint32_t Reserved, uint32_t Priority, uint32_t Flags) override {
    Note(" Play " + std::to_string(Reserved) + " " + std::to_string(Priority) + " " +
         std::to_string(Flags));
    Playing = true;
    ++Plays;
    if (OnPlay) OnPlay(Reserved, Priority, Flags);
    return DS_OK;
  }

  std::string Name;
  std::vector<uint8_t> Memory;
  bool Playing = false;
  int32_t Plays = 0;
  int32_t CutOff = 0;          // plays stopped before their end
  uint32_t Position = 99;      // none the game would set
  // Run on every start, after it is counted; it may throw as a device could.
  std::function<void(uint32_t Reserved, uint32_t Priority, uint32_t Flags)> OnPlay;

 private:
  void Note(const std::string& Call) {
    if (FScript != nullptr) FScript->Log.push_back(Name + Call);
  }

  Script* FScript;
};

// The double behind a buffer the game holds.
inline FakeBuffer* Fake(const std::shared_ptr<IDirectSoundBuffer>& Buffer) {
  return static_cast<FakeBuffer*>(Buffer.get());
}

}  // namespace fake_sound

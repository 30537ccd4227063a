#include "platform/tick.h"

#include <chrono>
#include <ctime>

namespace {
ManualClock* ActiveClock = nullptr;
constexpr uint32_t MsPerDay = 86400000;
}  // namespace

uint32_t GetTickCount() {
  if (ActiveClock) return ActiveClock->Now();
  // The monotonic clock counts from boot, as the system tick counter does, so
  // the first reading is not near zero and the value wraps after 2^32 ms.
  const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<uint32_t>(static_cast<uint64_t>(Ms.count()));
}

uint32_t TimeOfDayMs() {
  if (ActiveClock) return ActiveClock->Now() % MsPerDay;
  const auto Now = std::chrono::system_clock::now();
  const std::time_t Secs = std::chrono::system_clock::to_time_t(Now);
  std::tm Local{};
  localtime_r(&Secs, &Local);
  const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(Now.time_since_epoch()).count() % 1000;
  const uint64_t Day = (static_cast<uint64_t>(Local.tm_hour) * 3600 + static_cast<uint64_t>(Local.tm_min) * 60 +
                        static_cast<uint64_t>(Local.tm_sec)) * 1000 + static_cast<uint64_t>(Ms < 0 ? 0 : Ms);
  // A leap second must not push the value past the day.
  return static_cast<uint32_t>(Day % MsPerDay);
}

ManualClock::ManualClock(uint32_t Start) : FNow(Start) { ActiveClock = this; }

ManualClock::~ManualClock() {
  if (ActiveClock == this) ActiveClock = nullptr;
}

void ManualClock::Set(uint32_t Tick) { FNow = Tick; }

// Unsigned, so advancing past 2^32 wraps like the real counter.
void ManualClock::Advance(uint32_t Ms) { FNow += Ms; }

#pragma once
// The millisecond tick counter: unsigned 32 bits, wrapping after about 49.7 days.
#include <cstdint>

uint32_t GetTickCount();
// Milliseconds since midnight, for reseeding the random generator.
uint32_t TimeOfDayMs();

// While one exists, GetTickCount and TimeOfDayMs read this clock instead of the
// system's (tests and the fight simulator). Not nestable.
class ManualClock {
 public:
  explicit ManualClock(uint32_t Start = 0);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void Set(uint32_t Tick);
  void Advance(uint32_t Ms);
  uint32_t Now() const { return FNow; }

 private:
  uint32_t FNow;
};

#include "platform/random.h"

#include "platform/tick.h"

// Zero in every run, so the computer players' first choices repeat until
// something reseeds.
uint32_t RandSeed = 0;

namespace {
// A full-period 32-bit linear congruential step.
uint32_t NextSeed() {
  RandSeed = RandSeed * 0x08088405u + 1u;
  return RandSeed;
}
}  // namespace

double Random() { return NextSeed() / 4294967296.0; }

int32_t Random(int32_t Range) {
  if (Range <= 0) return 0;
  // The high 32 bits of seed times range: floor(Random() * Range) without
  // floating point, always below Range.
  return static_cast<int32_t>((static_cast<uint64_t>(NextSeed()) * static_cast<uint64_t>(Range)) >> 32);
}

void Randomize() { RandSeed = TimeOfDayMs(); }

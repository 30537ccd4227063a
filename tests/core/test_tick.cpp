#include "platform/tick.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t MsPerDay = 86400000;

TEST(Tick, ManualClockReplacesTheSystemCounterWhileItExists) {
  {
    ManualClock Clock(1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    Clock.Advance(250);
    EXPECT_EQ(GetTickCount(), 1250u);
    Clock.Set(7);
    EXPECT_EQ(GetTickCount(), 7u);
    EXPECT_EQ(Clock.Now(), 7u);
  }
  // Back on the real clock: it moves on its own and never goes backwards.
  const uint32_t A = GetTickCount();
  const uint32_t B = GetTickCount();
  EXPECT_LT(B - A, 1000u);
}

// Elapsed times are unsigned differences, so they must survive the wrap.
TEST(Tick, ManualClockWrapsLikeTheSystemCounter) {
  ManualClock Clock(0xFFFFFF00u);
  const uint32_t Start = GetTickCount();
  Clock.Advance(0x200);
  EXPECT_EQ(GetTickCount(), 0x100u);
  EXPECT_EQ(GetTickCount() - Start, 0x200u);
}

TEST(Tick, TimeOfDayFollowsTheManualClockWithinOneDay) {
  ManualClock Clock(MsPerDay + 1234);
  EXPECT_EQ(TimeOfDayMs(), 1234u);
  Clock.Set(MsPerDay - 1);
  EXPECT_EQ(TimeOfDayMs(), MsPerDay - 1);
  Clock.Set(0xFFFFFFFFu);
  EXPECT_EQ(TimeOfDayMs(), 0xFFFFFFFFu % MsPerDay);
}

TEST(Tick, RealTimeOfDayIsWithinOneDay) { EXPECT_LT(TimeOfDayMs(), MsPerDay); }

}  // namespace

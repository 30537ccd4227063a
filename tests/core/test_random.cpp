/*
 * Checks the random generator through its one global state, RandSeed. Tests set the seed first,
 * because each draw moves the state on and results would otherwise depend on what ran before. Both
 * forms of Random step that state, and Randomize sets it from the clock.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/tick.h"

namespace {

TEST(Random, SameSeedGivesTheSameSequence) {
  RandSeed = 0;
  std::vector<double> First;
  for (int I = 0; I < 20; ++I) First.push_back(Random());
  RandSeed = 0;
  for (int I = 0; I < 20; ++I) EXPECT_EQ(Random(), First[I]) << I;
  // The integer form steps the same state.
  RandSeed = 12345;
  const double R = Random();
  RandSeed = 12345;
  EXPECT_EQ(Random(1000), static_cast<int32_t>(R * 1000));
}

TEST(Random, RealsStayInTheHalfOpenUnitInterval) {
  // The largest and smallest states must not reach 1 or go below 0.
  for (uint32_t Seed : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0xF7F77BFBu}) {
    RandSeed = Seed;
    for (int I = 0; I < 1000; ++I) {
      const double V = Random();
      ASSERT_GE(V, 0.0);
      ASSERT_LT(V, 1.0);
    }
  }
}

TEST(Random, IntegersStayBelowTheBound) {
  RandSeed = 99;
  for (int32_t Range : {1, 2, 5, 100, 0x7FFFFFFF}) {
    for (int I = 0; I < 1000; ++I) {
      const int32_t V = Random(Range);
      ASSERT_GE(V, 0) << Range;
      ASSERT_LT(V, Range) << Range;
    }
  }
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
}

// A droplet's size is Random(5) + 2: every value must come up, about equally.
TEST(Random, SmallRangesAreCoveredEvenly) {
  RandSeed = 0;
  int Counts[5] = {};
  constexpr int Draws = 50000;
  for (int I = 0; I < Draws; ++I) ++Counts[Random(5)];
  // 50000 draws over five values average 10000 each; the bounds let counts from 9001 to 10999
  // pass.
  for (int C : Counts) {
    EXPECT_GT(C, Draws / 5 * 9 / 10);
    EXPECT_LT(C, Draws / 5 * 11 / 10);
  }
}

TEST(Random, RandomizeSeedsFromTheTimeOfDay) {
  // One day of 86400000 milliseconds plus 4321: the expected seed, 4321, shows that whole days
  // drop out.
  ManualClock Clock(86400000u + 4321);
  RandSeed = 7;
  Randomize();
  EXPECT_EQ(RandSeed, 4321u);
  const double A = Random();
  Randomize();
  EXPECT_EQ(Random(), A);
}

}  // namespace

/*
 * Pins the seeded generator by fixed outputs, then checks the two ways of drawing a number in a
 * range for their limits and spread. A generator's state moves on with each draw, so the order of
 * calls on one object matters.
 */
#include "services/seeded_random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace dorva {
namespace {

// splitmix64's own first outputs for seed 0, so that every system draws the
// same; a stream of a seed draws apart from the seed's other streams.
TEST(SeededRandom, TheGeneratorIsTheSameEverywhere) {
  SeededRandom random = seeded_random(0);
  EXPECT_EQ(random_next(random), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(random_next(random), 0x6E789E6AA1B965F4ull);
  SeededRandom first = random_stream(7, 1);
  SeededRandom second = random_stream(7, 2);
  SeededRandom again = random_stream(7, 1);
  std::uint64_t drawn = random_next(first);
  EXPECT_NE(drawn, random_next(second));
  EXPECT_EQ(drawn, random_next(again));
}

TEST(SeededRandom, BelowStaysBelowItsBoundAndLeansToNoNumber) {
  SeededRandom random = seeded_random(3);
  for (std::uint32_t bound : {1U, 7U, 100U}) {
    int counts[100] = {};
    // The draws grow with the bound, so each value is due 1000 times: bound 7 takes 7000 draws.
    int draws = 1000 * static_cast<int>(bound);
    for (int i = 0; i < draws; ++i) {
      std::uint32_t value = random_below(random, bound);
      // Ends the test before a value past the bound could index outside counts.
      ASSERT_LT(value, bound);
      ++counts[value];
    }
    for (std::uint32_t value = 0; value < bound; ++value) EXPECT_NEAR(counts[value], 1000, 150) << bound;
  }
}

TEST(SeededRandom, BetweenReachesBothEndsAndNothingPast) {
  SeededRandom random = seeded_random(11);
  bool low_seen = false;
  bool high_seen = false;
  // Seven values over 2000 draws leave practically no chance of missing an end.
  for (int i = 0; i < 2000; ++i) {
    std::int32_t value = random_between(random, -3, 3);
    ASSERT_GE(value, -3);
    ASSERT_LE(value, 3);
    low_seen = low_seen || value == -3;
    high_seen = high_seen || value == 3;
  }
  EXPECT_TRUE(low_seen);
  EXPECT_TRUE(high_seen);
}

}  // namespace
}  // namespace dorva

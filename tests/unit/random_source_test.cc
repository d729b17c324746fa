/*
 * Checks the random generator, its reseeding from the clock and the whole-number draws made from
 * it. The state has 24 bits: a step multiplies, adds and keeps the low 24 bits, and the value is
 * the new state over 2^24. Reseeding replaces the upper 16 bits with a word made from the time and
 * leaves the low byte alone. Helpers run a step backwards and recompute draws and clock values in
 * integers, so that results can be compared exactly.
 */
#include "services/random_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fixed_clock.h"

namespace dorva {
namespace {

constexpr std::uint32_t STATES = 16777216;
constexpr TimeOfDay NOON{12, 0, 0, 0};
constexpr TimeOfDay MIDNIGHT{0, 0, 0, 0};

// The state whose successor is `next`, so that a test can make the generator
// land on a chosen state.
std::uint32_t state_before(std::uint32_t next) {
  // An odd number is its own inverse modulo 8, so the start has 3 correct bits and the steps give
  // 6, 12, 24 and then all 32. Wrapping at 32 bits does no harm, since 2^24 divides 2^32.
  std::uint32_t inverse = RANDOM_MULTIPLIER;  // Newton steps double the correct low bits
  for (int i = 0; i < 5; ++i) inverse *= 2u - RANDOM_MULTIPLIER * inverse;
  return ((next - RANDOM_INCREMENT) * inverse) % STATES;
}

// A draw steps first and then uses the new state, so the first draw from this state is made with
// `next`.
RandomState landing_on(std::uint32_t next) { return RandomState{state_before(next)}; }

// first + floor(k * span / 2^24), the integer form of a draw.
std::int32_t integer_draw(std::uint32_t k, std::int32_t span, std::int32_t first) {
  std::int64_t product = std::int64_t{k} * span;
  // Division truncates toward zero, so a negative product is negated, divided rounding up and
  // negated back. For k = 1 and span -24 this is -((24 + 16777215) / 16777216) = -1.
  std::int64_t quotient = product >= 0 ? product / STATES : -((-product + STATES - 1) / STATES);
  return first + static_cast<std::int32_t>(quotient);
}

TEST(RandomSource, StateBeforeInvertsAStep) {
  for (std::uint32_t k : {0u, 1u, 5825792u, 16777215u}) {
    RandomState random = landing_on(k);
    next_random(random);
    EXPECT_EQ(random.state, k);
  }
}

TEST(RandomSource, FirstValuesFromTheStartState) {
  struct Step {
    std::uint32_t state;
    double value;  // to seven decimals
  };
  const Step steps[] = {{11837123, 0.7055475}, {8949370, 0.5334240}, {9722709, 0.5795186}};
  RandomState random;
  EXPECT_EQ(random.state, RANDOM_START_STATE);
  for (const Step& step : steps) {
    float value = next_random(random);
    EXPECT_EQ(random.state, step.state);
    // A state is below 2^24 and fits a single's 24-bit significand, so the division loses nothing.
    EXPECT_EQ(value, static_cast<float>(step.state / 16777216.0));  // exact quotient
    EXPECT_NEAR(value, step.value, 5e-8);
  }
}

TEST(RandomSource, FullPeriodReturnsToTheStartStateOnlyAfterEveryState) {
  RandomState random;
  std::uint32_t steps = 0;
  do {
    next_random(random);
    // The bound on steps ends the loop even if the sequence never came back to its start; the
    // count would then be STATES + 1.
    ++steps;
  } while (random.state != RANDOM_START_STATE && steps <= STATES);
  EXPECT_EQ(steps, STATES);
}

TEST(RandomSource, LowByteFollowsItsOwnSequenceWhateverTheHighBits) {
  RandomState a;            // 0x050000
  RandomState b{0xABCD00};  // same low byte, other high bits
  std::uint32_t low = 0;
  std::vector<std::uint32_t> seen;
  for (int i = 0; i < 512; ++i) {
    next_random(a);
    next_random(b);
    // 256 divides 2^24, so the low byte of the next state depends only on the low byte of this
    // one. From 0 it goes to 195, then 122.
    low = (253 * low + 195) % 256;
    ASSERT_EQ(a.state % 256, low) << i;
    ASSERT_EQ(b.state % 256, low) << i;
    seen.push_back(low);
  }
  for (int i = 0; i < 256; ++i) EXPECT_EQ(seen[i], seen[i + 256]);
  for (int period = 1; period < 256; ++period) {
    EXPECT_NE(seen[0], seen[period]) << "low byte repeats after " << period;
  }
}

TEST(RandomSource, ClockValuesRoundHundredthsToTheNearestSingle) {
  // Singles between 65536 and 131072 lie 1/128 apart, so 86399.99 becomes 86399.9921875.
  EXPECT_EQ(read_clock(FixedClock({23, 59, 59, 99})), 86399.9921875f);
  EXPECT_EQ(read_clock(FixedClock({12, 34, 56, 78})), 45296.78125f);
  EXPECT_EQ(read_clock(FixedClock(NOON)), 43200.0f);
  EXPECT_EQ(read_clock(FixedClock(MIDNIGHT)), 0.0f);
}

// An independent exact rounding of n / 100 to a single, in integers: scale n
// so that the quotient has 24 bits before the binary point, then round.
// `halfway` reports a quotient exactly between two singles.
float reference_clock_value(std::uint64_t n, bool& halfway) {
  halfway = false;
  // Zero has no leading bit to scale to; the first loop below would never end.
  if (n == 0) return 0.0f;
  // This is only a first guess, which the loops correct. For n = 1 it is 29, giving 5368709, which
  // is under 2^23; a shift of 30 gives 10737418, which is in range.
  int shift = std::max(0, 30 - static_cast<int>(std::bit_width(n)));  // 100 is about 2^6.6
  while ((n << shift) / 100 < (1u << 23)) ++shift;
  while ((n << shift) / 100 >= (1u << 24)) --shift;
  std::uint64_t scaled = n << shift;
  std::uint64_t significand = scaled / 100;
  std::uint64_t twice_rest = 2 * (scaled % 100);
  halfway = twice_rest == 100;
  // A tie goes to the even significand.
  if (twice_rest > 100 || (halfway && significand % 2 == 1)) ++significand;
  return std::ldexp(static_cast<float>(significand), -shift);
}

TEST(RandomSource, EveryReadingOfTheDayRoundsExactlyAndDistinctly) {
  float previous = -1.0f;
  for (int n = 0; n < 8640000; ++n) {
    // n counts hundredths of a second since midnight: 360000 to the hour, 6000 to the minute.
    TimeOfDay time{n / 360000, n / 6000 % 60, n / 100 % 60, n % 100};
    float value = clock_value(time);
    bool halfway = false;
    float expected = reference_clock_value(static_cast<std::uint64_t>(n), halfway);
    // A tie counts as a failure too, so passing shows that no reading depends on how ties are
    // rounded. Strictly rising values show that no two readings share a single.
    if (value != expected || halfway || !(value > previous)) {
      FAIL() << "n = " << n << " gives " << value << ", expected " << expected;
    }
    previous = value;
  }
}

TEST(RandomSource, SeedWordsFoldTheClockValuesDouble) {
  struct Case {
    TimeOfDay time;
    std::uint16_t word;
  };
  // The words match the XOR of the top two 16-bit parts of the double. Noon, 43200.0, is
  // 0x40E5180000000000, and 0x40E5 ^ 0x1800 is 0x58E5. The lower bits are not folded in, so .78 to
  // .81 share a word and .82 is the first to change it.
  const Case cases[] = {
      {NOON, 0x58E5},
      {MIDNIGHT, 0x0000},
      {{12, 34, 56, 78}, 0x5EFF},
      {{12, 34, 56, 79}, 0x5EFF},
      {{12, 34, 56, 80}, 0x5EFF},
      {{12, 34, 56, 81}, 0x5EFF},
      {{12, 34, 56, 82}, 0x5EFC},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(seed_word(clock_value(c.time)), c.word)
        << c.time.hours << ":" << c.time.minutes << ":" << c.time.seconds << "." << c.time.hundredths;
  }
}

TEST(RandomSource, FirstReseedAtNoon) {
  RandomState random;
  reseed_from_clock(random, FixedClock(NOON));
  // The start state's low byte is 0, so the word 0x58E5 gives 0x58E500.
  EXPECT_EQ(random.state, 5825792u);
  EXPECT_NEAR(next_random(random), 0.5505335, 5e-8);
  EXPECT_EQ(random.state, 9236419u);

  // A fresh state is needed, because the draw makes its own step. 0.5505335 * 26 is 14.3, so the
  // letter is 65 + 14.
  RandomState drawing;
  reseed_from_clock(drawing, FixedClock(NOON));
  Int16Result letter = draw_int(drawing, 26.0f, 65.0f);
  EXPECT_EQ(letter.error, ERROR_NONE);
  EXPECT_EQ(letter.value, 79);  // O
}

TEST(RandomSource, FirstReseedAtMidnight) {
  RandomState random;
  reseed_from_time(random, MIDNIGHT);
  // State 0 is no dead end: the increment alone makes the next state.
  EXPECT_EQ(random.state, 0u);
  EXPECT_NEAR(next_random(random), 0.7641413, 5e-8);
  EXPECT_EQ(random.state, 12820163u);

  RandomState drawing;
  reseed_from_time(drawing, MIDNIGHT);
  EXPECT_EQ(draw_int(drawing, 26.0f, 65.0f).value, 84);  // T
}

TEST(RandomSource, ReseedKeepsTheLowByte) {
  RandomState random{0x123456};
  reseed_from_time(random, NOON);
  EXPECT_EQ(random.state, 0x58E556u);
}

// Reseeds twice with the same reading, `between` draws apart, and returns the
// states and the values that follow each reseed.
struct TwoReseeds {
  std::uint32_t first_state, second_state;
  std::vector<float> after_first, after_second;
};

TwoReseeds reseed_twice(int between) {
  constexpr int FOLLOWING = 300;
  TwoReseeds result{};
  RandomState random;
  next_random(random);  // start from a low byte other than 0
  reseed_from_time(random, {12, 34, 56, 78});
  result.first_state = random.state;
  // Drawing from a copy keeps `random` at the reseeded state, so that exactly `between` draws
  // separate the two reseeds.
  RandomState copy = random;
  for (int i = 0; i < FOLLOWING; ++i) result.after_first.push_back(next_random(copy));
  for (int i = 0; i < between; ++i) next_random(random);
  reseed_from_time(random, {12, 34, 56, 81});  // another reading with the same seed word
  result.second_state = random.state;
  for (int i = 0; i < FOLLOWING; ++i) result.after_second.push_back(next_random(random));
  return result;
}

TEST(RandomSource, ReseedsSixDrawsApartDifferInTheLowByteAndEveryValueAfter) {
  TwoReseeds r = reseed_twice(6);
  EXPECT_EQ(r.first_state >> 8, r.second_state >> 8);
  EXPECT_NE(r.first_state, r.second_state);
  for (std::size_t i = 0; i < r.after_first.size(); ++i) {
    // The low bytes run through one cycle of 256, six places apart, and so never agree at the same
    // index.
    EXPECT_NE(r.after_first[i], r.after_second[i]) << i;
  }
}

TEST(RandomSource, ReseedsTwoHundredFiftySixDrawsApartRepeatTheValues) {
  TwoReseeds r = reseed_twice(256);
  // 256 draws bring the low byte back to where it was, and the same seed word restores the rest.
  EXPECT_EQ(r.first_state, r.second_state);
  EXPECT_EQ(r.after_first, r.after_second);
}

TEST(RandomSource, DrawsOnTheLargestStateStayBelowFirstPlusSpan) {
  struct Case {
    float span, first;
    std::int16_t expected;
  };
  // The value is just under 1. As a single, 65 + 25.9999985 would round to 91, so the expected 90
  // needs the fraction dropped before such rounding.
  const Case cases[] = {{26, 65, 90}, {10, 48, 57}, {58, 33, 90}, {8, 2, 9}};
  for (const Case& c : cases) {
    RandomState random = landing_on(16777215);
    EXPECT_EQ(draw_int(random, c.span, c.first).value, c.expected) << c.span;
  }
}

TEST(RandomSource, DrawsOnStateZeroGiveFirst) {
  for (float first : {65.0f, 48.0f, 33.0f, 2.0f, 0.0f}) {
    RandomState random = landing_on(0);
    EXPECT_EQ(draw_int(random, 26.0f, first).value, static_cast<std::int16_t>(first));
  }
}

TEST(RandomSource, NegativeSpanRoundsTowardMinusInfinity) {
  struct Case {
    std::uint32_t state;
    std::int16_t expected;
  };
  // Only state 0 gives 0; the smallest nonzero product already floors to -1.
  const Case cases[] = {{0, 0}, {1, -1}, {8388608, -12}, {16777215, -24}};
  for (const Case& c : cases) {
    RandomState random = landing_on(c.state);
    EXPECT_EQ(draw_int(random, -24.0f, 0.0f).value, c.expected) << c.state;
  }
}

TEST(RandomSource, DrawsMatchTheIntegerFormForEverySpanInUse) {
  struct Case {
    std::int32_t span, first;
  };
  const Case cases[] = {{26, 65}, {10, 48}, {58, 33}, {8, 2}, {6, 0}, {256, 0}, {0, 0}, {-24, 0}, {-5, 0}, {32767, 0}};
  for (const Case& c : cases) {
    RandomState random;
    for (int i = 0; i < 50000; ++i) {
      Int16Result drawn = draw_int(random, static_cast<float>(c.span), static_cast<float>(c.first));
      ASSERT_EQ(drawn.error, ERROR_NONE);
      // The state is read after the draw, so it is the one the draw used.
      ASSERT_EQ(drawn.value, integer_draw(random.state, c.span, c.first))
          << "span " << c.span << " state " << random.state;
    }
  }
}

TEST(RandomSource, DrawOutOfRangeReportsOverflow) {
  RandomState random = landing_on(16777215);
  // 40000 is above 32767, the largest 16-bit result.
  EXPECT_EQ(draw_int(random, 1.0f, 40000.0f).error, ERROR_OVERFLOW);
}

}  // namespace
}  // namespace dorva

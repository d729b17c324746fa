/*
 * Pins the arithmetic between doubles and 16-bit integers: widening, flooring, rounding with a
 * range check, exact comparison and division. The fallible conversions return a value together
 * with an error, and the tests read both. The last test chains two of them, flooring the quotient
 * that divide_reals returns.
 */
#include "services/number_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dorva {
namespace {

TEST(NumberConversions, ToRealKeepsEveryInt16) {
  // A double holds each 16-bit integer exactly, so plain equality is right here.
  for (int v : {-32768, -1, 0, 1, 32767}) {
    EXPECT_EQ(to_real(static_cast<std::int16_t>(v)), static_cast<double>(v));
  }
}

TEST(NumberConversions, FloorRoundsTowardMinusInfinityWithoutRangeLimit) {
  struct Case {
    double x, expected;
  };
  // Truncation would turn -0.5 into 0 instead of -1. 1e20 and -40000.5 lie outside the 16-bit
  // range and must still come through.
  const Case cases[] = {{2.7, 2}, {-2.3, -3}, {-2, -2}, {-0.5, -1}, {0.99999994, 0}, {1e20, 1e20}, {-40000.5, -40001}};
  for (const Case& c : cases) EXPECT_EQ(floor_real(c.x), c.expected) << c.x;
}

TEST(NumberConversions, ToInt16RoundsHalvesToEven) {
  struct Case {
    double x;
    int expected;
  };
  // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4. That keeps -32768.5 in range, as it
  // rounds to -32768.
  const Case cases[] = {
      {2.5, 2},          {3.5, 4},         {-2.5, -2},         {-3.5, -4},         {-0.5, 0}, {0.5, 0},
      {1.5, 2},          {2.7, 3},         {-2.3, -2},         {0.49999999, 0},    {-0.0, 0}, {32767, 32767},
      {32767.49, 32767}, {-32768, -32768}, {-32768.5, -32768}, {-32767.5, -32768}, {8.6, 9},  {90.9999985, 91},
  };
  for (const Case& c : cases) {
    Int16Result r = to_int16(c.x);
    EXPECT_EQ(r.error, ERROR_NONE) << c.x;
    EXPECT_EQ(r.value, c.expected) << c.x;
  }
}

TEST(NumberConversions, ToInt16OverflowsOutsideTheRangeAfterRounding) {
  // The range applies to the rounded value: 32767.5 ties to the even 32768 and overflows, while
  // 32767.49 above does not. NaN counts as overflow too.
  const double cases[] = {32767.5,
                          32768,
                          -32768.51,
                          -32769,
                          1e10,
                          -1e10,
                          1e300,
                          std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (double x : cases) {
    Int16Result r = to_int16(x);
    EXPECT_EQ(r.error, ERROR_OVERFLOW) << x;
    EXPECT_EQ(r.value, 0) << x;
  }
}

TEST(NumberConversions, RealsEqualIsExact) {
  EXPECT_TRUE(reals_equal(4.0 + 1.0, 5.0));
  EXPECT_TRUE(reals_equal(0.0, -0.0));
  // nextafter gives the closest double above 5, so even the smallest tolerance would fail here.
  EXPECT_FALSE(reals_equal(5.0, std::nextafter(5.0, 6.0)));
  EXPECT_FALSE(reals_equal(4.0, 5.0));
}

TEST(NumberConversions, DivisionByZero) {
  EXPECT_EQ(divide_reals(48, 0).error, ERROR_DIVISION_BY_ZERO);
  EXPECT_EQ(divide_reals(-48, 0).error, ERROR_DIVISION_BY_ZERO);
  EXPECT_EQ(divide_reals(48, -0.0).error, ERROR_DIVISION_BY_ZERO);
  // Zero over zero is reported as overflow, not as division by zero.
  EXPECT_EQ(divide_reals(0, 0).error, ERROR_OVERFLOW);
}

TEST(NumberConversions, ExamSpacingFloorsTheExactFraction) {
  struct Case {
    double divisor, floored;
  };
  // Negative quotients floor away from zero: 48 / -5 = -9.6 gives -10, and 48 / -32768, just below
  // 0, gives -1.
  const Case cases[] = {{7, 6}, {-5, -10}, {1, 48}, {-1, -48}, {47, 1}, {49, 0}, {-49, -1}, {-32768, -1}, {32767, 0}};
  for (const Case& c : cases) {
    RealResult q = divide_reals(48, c.divisor);
    EXPECT_EQ(q.error, ERROR_NONE) << c.divisor;
    EXPECT_EQ(q.value, 48.0 / c.divisor) << c.divisor;
    EXPECT_EQ(floor_real(q.value), c.floored) << c.divisor;
  }
}

}  // namespace
}  // namespace dorva

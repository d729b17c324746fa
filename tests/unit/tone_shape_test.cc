// The tone's table and the edges' shape, made without the C library's sine.
#include "morse/tone_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace dorva {
namespace {

TEST(ToneShape, TheSineOfThePolynomialIsTheSine) {
  for (std::uint64_t d : {7u, 80u, 48000u}) {
    for (std::uint64_t k = 0; k < d; k += 1 + d / 500) {
      ASSERT_NEAR(sine_of_fraction(k, d), std::sin(2 * 3.14159265358979323846 * k / d), 1e-10) << k << "/" << d;
    }
  }
  auto shape = std::make_unique<ToneShape>();
  make_tone_shape(*shape, 48000, 601, 240, 20);
  EXPECT_EQ(shape->period, 48000u);
  EXPECT_EQ(shape->step, 601u);
  EXPECT_EQ(shape->amplitude, 3277);  // -20 dB of 32767
  EXPECT_EQ(shape->edge[0], 0);
  EXPECT_EQ(shape->edge[240], SHAPE_ONE);
  EXPECT_EQ(shape->edge[120], SHAPE_ONE / 2);
}

}  // namespace
}  // namespace dorva

// The 24-bit linear congruential random source, reseeded from the clock.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "services/number_conversions.h"

namespace dorva {

inline constexpr std::uint32_t RANDOM_START_STATE = 327680;  // 0x050000

struct RandomState {
  std::uint32_t state = RANDOM_START_STATE;  // 0 to 2^24 - 1
};

// TODO(random): next_random, read_clock, reseed_from_clock, draw_int.

}  // namespace dorva

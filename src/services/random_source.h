// The 24-bit linear congruential random source, reseeded from the clock.
#pragma once

#include <cstdint>

#include "platform/process/clock.h"
#include "services/number_conversions.h"

namespace dorva {

inline constexpr std::uint32_t RANDOM_START_STATE = 327680;  // 0x050000

struct RandomState {
  std::uint32_t state = RANDOM_START_STATE;  // 0 to 2^24 - 1
};

inline constexpr std::uint32_t RANDOM_MULTIPLIER = 16598013;  // 0xFD43FD
inline constexpr std::uint32_t RANDOM_INCREMENT = 12820163;   // 0xC39EC3

// Advances the state one step and returns it divided by 2^24: a single in
// [0, 1), exact.
float next_random(RandomState& random);

// Seconds since midnight of a reading, rounded to the nearest single.
float clock_value(TimeOfDay time);

// clock_value of the clock's current reading.
float read_clock(const Clock& clock);

// The 16 bits folded from a clock value's double: bits 32-47 XOR bits 48-63.
std::uint16_t seed_word(float clock_value);

// Replaces bits 8 to 23 of the state by the seed word of the reading; the low
// byte stays.
void reseed_from_time(RandomState& random, TimeOfDay time);
void reseed_from_clock(RandomState& random, const Clock& clock);

// to_int16(floor_real(next_random * span + first)), with the product and the
// sum formed exactly (exact for whole spans and firsts below 2^16 in size).
Int16Result draw_int(RandomState& random, float span, float first);

}  // namespace dorva

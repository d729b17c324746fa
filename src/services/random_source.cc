#include "services/random_source.h"

#include <cstring>

namespace dorva {
namespace {

constexpr std::uint64_t STATE_MASK = 0xFFFFFF;

// n / 100 rounded to the nearest single. Going through the double quotient
// rounds twice, but for every n of a day (0 to 8639999) the double lies close
// enough to the exact quotient that the single is the correctly rounded one;
// a unit test checks all of them against an exact integer rounding.
float nearest_single_of_hundredths(std::int32_t n) { return static_cast<float>(n / 100.0); }

}  // namespace

float next_random(RandomState& random) {
  std::uint64_t next = std::uint64_t{random.state} * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
  random.state = static_cast<std::uint32_t>(next & STATE_MASK);
  return static_cast<float>(random.state) * 0x1p-24f;
}

float clock_value(TimeOfDay time) {
  std::int32_t n = ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
  return nearest_single_of_hundredths(n);
}

float read_clock(const Clock& clock) { return clock_value(clock.time_of_day()); }

std::uint16_t seed_word(float clock_value) {
  double widened = clock_value;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &widened, sizeof bits);
  return static_cast<std::uint16_t>((bits >> 32) ^ (bits >> 48));
}

void reseed_from_time(RandomState& random, TimeOfDay time) {
  std::uint32_t word = seed_word(clock_value(time));
  random.state = word * 256u + random.state % 256u;
}

void reseed_from_clock(RandomState& random, const Clock& clock) { reseed_from_time(random, clock.time_of_day()); }

Int16Result draw_int(RandomState& random, float span, float first) {
  double value = next_random(random);
  double x = value * static_cast<double>(span) + static_cast<double>(first);
  return to_int16(floor_real(x));
}

}  // namespace dorva

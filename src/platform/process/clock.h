// The local time of day, behind a small interface so that tests can hand in a
// fixed reading.
#pragma once

#include <cstdint>

namespace dorva {

struct TimeOfDay {
  int hours;       // 0 to 23
  int minutes;     // 0 to 59
  int seconds;     // 0 to 59
  int hundredths;  // 0 to 99
};

struct Clock {
  virtual ~Clock() = default;
  virtual TimeOfDay time_of_day() const = 0;
};

// The host's clock in local time, with hundredths rounded down. Set up on the
// first call (the time zone is loaded then, so later readings never allocate).
const Clock& system_clock();

// Milliseconds on a clock that only goes forward, from an unknown start: for
// the time between two moments of one run. Each call reads the clock once.
std::int64_t steady_milliseconds();

}  // namespace dorva

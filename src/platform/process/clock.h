// The local time of day, behind a small interface so that tests can hand in a
// fixed reading.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dorva {

struct TimeOfDay {
  int hours;       // 0 to 23
  int minutes;     // 0 to 59
  int seconds;     // 0 to 59
  int hundredths;  // 0 to 99
};

// Never deleted through this interface: the host's clock is a constant made
// while compiling, and a test's lives on its stack.
struct Clock {
  virtual TimeOfDay time_of_day() const = 0;

 protected:
  ~Clock() = default;
};

// The host's clock in local time, with hundredths rounded down. The time zone
// is loaded by the call (at start-up, so later readings never allocate).
const Clock& system_clock();

// The local date and time now as "YYYY-MM-DDTHH:MM:SS", as the history and
// the course write it, cut to `size` - 1 characters (in 11, "YYYY-MM-DD");
// empty when the host cannot tell.
void local_timestamp(char* text, std::size_t size);

// Milliseconds on a clock that only goes forward, from an unknown start: for
// the time between two moments of one run. Each call reads the clock once.
std::int64_t steady_milliseconds();

}  // namespace dorva

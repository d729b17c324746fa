#include <ctime>

#include "platform/process/clock.h"

namespace dorva {

namespace {

struct PosixClock final : Clock {
  PosixClock() { tzset(); }
  TimeOfDay time_of_day() const override;
};

TimeOfDay PosixClock::time_of_day() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                   static_cast<int>(now.tv_nsec / 10000000)};
}

}  // namespace

const Clock& system_clock() {
  static const PosixClock clock;
  return clock;
}

std::int64_t steady_milliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace dorva

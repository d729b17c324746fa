#include <cstdio>
#include <ctime>

#include "platform/process/clock.h"

namespace dorva {

namespace {

struct PosixClock final : Clock {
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
  // Loaded once: a second call finds the zone as it was and returns at once.
  tzset();
  // Made while compiling: no guard and no page of memory written for it.
  static constinit const PosixClock clock;
  return clock;
}

void local_timestamp(char* text, std::size_t size) {
  if (size == 0) return;
  text[0] = '\0';
  timespec now{};
  tm local{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0 || localtime_r(&now.tv_sec, &local) == nullptr) return;
  (void)std::snprintf(text, size, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::int64_t steady_milliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace dorva

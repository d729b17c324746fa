/*
 * Splits the real-time clock into a local time of day, using the time zone loaded at construction.
 */
#include "platform/clock.h"

#include <ctime>

namespace dorva {

SystemClock::SystemClock() { tzset(); }

TimeOfDay SystemClock::time_of_day() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // A leap second, 60, becomes 59.
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                   static_cast<int>(now.tv_nsec / 10000000)};
}

}  // namespace dorva

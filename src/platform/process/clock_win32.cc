#include "platform/process/clock.h"
#include "platform/process/system_win32.h"

namespace dorva {
namespace {

struct Win32Clock final : Clock {
  TimeOfDay time_of_day() const override;
};

TimeOfDay Win32Clock::time_of_day() const {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return TimeOfDay{now.wHour, now.wMinute, now.wSecond > 59 ? 59 : now.wSecond, now.wMilliseconds / 10};
}

}  // namespace

const Clock& system_clock() {
  static const Win32Clock clock;
  return clock;
}

std::int64_t steady_milliseconds() { return static_cast<std::int64_t>(GetTickCount64()); }

}  // namespace dorva

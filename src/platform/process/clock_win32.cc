#include <ctime>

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
  static constinit const Win32Clock clock;
  return clock;
}

// The C runtime's local time, which follows TZ as the tests set it.
void local_timestamp(char* text, std::size_t size) {
  if (size == 0) return;
  text[0] = '\0';
  std::time_t now = std::time(nullptr);
  if (const std::tm* local = std::localtime(&now)) (void)std::strftime(text, size, "%Y-%m-%dT%H:%M:%S", local);
}

std::int64_t steady_milliseconds() { return static_cast<std::int64_t>(GetTickCount64()); }

}  // namespace dorva

#include <cstdio>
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

// The C runtime's local time, which follows TZ as the tests set it. strftime
// writes nothing usable into a buffer too small for the whole stamp, so the
// stamp is made whole and then cut.
void local_timestamp(char* text, std::size_t size) {
  if (size == 0) return;
  text[0] = '\0';
  char whole[32];
  std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  if (local == nullptr || std::strftime(whole, sizeof whole, "%Y-%m-%dT%H:%M:%S", local) == 0) return;
  (void)std::snprintf(text, size, "%s", whole);
}

std::int64_t steady_milliseconds() { return static_cast<std::int64_t>(GetTickCount64()); }

}  // namespace dorva

#include <cstdio>

#include "platform/process/outside_events_win32.h"
#include "platform/process/process.h"
#include "platform/process/system_win32.h"

namespace dorva {

// The status of a process that the console's closing, a log-off or a
// shut-down ended: 128 + 1, as a hang-up ends it on POSIX, so a script that
// reads the status sees the same number.
constexpr UINT ENDED_BY_THE_SYSTEM = 129;

void process_start() {
  // A drive that is not ready or a medium that fails is reported to dorva as
  // a failed call, never in a message box that waits for the user.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  control_events_start();
}

void process_exit(int status) { ExitProcess(static_cast<UINT>(status)); }

// A pipe with no reader fails the write (ERROR_NO_DATA): Windows has no
// signal for it.
bool print_to_standard_output(const char* text) {
  std::fputs(text, stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

void process_end_from_outside() { ExitProcess(ENDED_BY_THE_SYSTEM); }

}  // namespace dorva

#include "platform/console_wake.h"

#include "platform/system_win32.h"

namespace dorva {

void wake_console() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info);
  INPUT_RECORD record{};
  record.EventType = WINDOW_BUFFER_SIZE_EVENT;
  record.Event.WindowBufferSizeEvent.dwSize = info.dwSize;
  DWORD written = 0;
  WriteConsoleInputW(input, &record, 1, &written);
}

// Console events come to a thread of the system's own, not to this one.
void leave_signals_to_other_threads() {}

}  // namespace dorva

#include <cstdio>

#include "platform/process/system_win32.h"
#include "platform/terminal/closing_key.h"
#include "platform/terminal/terminal_win32.h"

namespace dorva {
namespace {

void write_console(HANDLE output, const char* text) {
  wchar_t units[256];
  DWORD count = 0;
  // The prompts are ASCII: one UTF-16 unit a byte.
  while (text[count] != '\0' && count < 255) {
    units[count] = static_cast<wchar_t>(static_cast<unsigned char>(text[count]));
    ++count;
  }
  DWORD written = 0;
  WriteConsoleW(output, units, count, &written, nullptr);
}

// A key pressed that is more than Shift, Ctrl, Alt or a lock key alone.
bool is_closing_key(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
  switch (record.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN: return false;
    default: return true;
  }
}

}  // namespace

char32_t wait_for_closing_key(const char* prompt) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD input_mode = 0;
  DWORD output_mode = 0;
  if (!is_console(input, input_mode) || !is_console(output, output_mode)) return 0;
  std::fflush(stdout);
  write_console(output, "\r\n");
  write_console(output, prompt);
  // No line mode, no echo, and Ctrl+C a key like any other.
  ConsoleInputMode held{};
  (void)console_input_take(held, input, 0);
  FlushConsoleInputBuffer(input);
  char32_t key = 0;
  for (;;) {
    INPUT_RECORD record{};
    DWORD count = 0;
    if (!ReadConsoleInputW(input, &record, 1, &count)) break;
    if (count == 1 && is_closing_key(record)) {
      key = record.Event.KeyEvent.uChar.UnicodeChar;
      break;
    }
  }
  console_input_give_back(held);
  write_console(output, "\r\n");
  return key;
}

}  // namespace dorva

#include "platform/terminal/terminal_win32.h"

#include "platform/terminal/terminal.h"

namespace dorva {
namespace {

// The fault filter's copy of the mode to put back. A fault ends the program
// without its end path, so the filter gives the console its mode first,
// then hands the fault on.
HANDLE fault_input = nullptr;
DWORD fault_mode = 0;
LONG volatile fault_armed = 0;
LPTOP_LEVEL_EXCEPTION_FILTER earlier_filter = nullptr;
bool filter_set = false;

LONG WINAPI restore_on_fault(EXCEPTION_POINTERS* fault) {
  if (InterlockedExchange(&fault_armed, 0) != 0) SetConsoleMode(fault_input, fault_mode);
  return earlier_filter != nullptr ? earlier_filter(fault) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool is_console(HANDLE handle, DWORD& mode) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool console_input_take(ConsoleInputMode& held, HANDLE input, DWORD mode) {
  held = ConsoleInputMode{input, 0, false};
  if (!is_console(input, held.saved) || !SetConsoleMode(input, mode)) return false;
  held.taken = true;
  InterlockedExchange(&fault_armed, 0);
  fault_input = input;
  fault_mode = held.saved;
  InterlockedExchange(&fault_armed, 1);
  if (!filter_set) {
    earlier_filter = SetUnhandledExceptionFilter(restore_on_fault);
    filter_set = true;
  }
  return true;
}

void console_input_give_back(ConsoleInputMode& held) {
  if (!held.taken) return;
  if (fault_input == held.input) InterlockedExchange(&fault_armed, 0);
  SetConsoleMode(held.input, held.saved);
  held.taken = false;
}

bool standard_output_is_terminal() {
  DWORD mode = 0;
  return is_console(GetStdHandle(STD_OUTPUT_HANDLE), mode);
}

bool standard_input_is_terminal() {
  DWORD mode = 0;
  return is_console(GetStdHandle(STD_INPUT_HANDLE), mode);
}

int terminal_rows() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return 0;
  return info.srWindow.Bottom - info.srWindow.Top + 1;
}

}  // namespace dorva

// The Windows console's input mode: the one setting dorva changes that the
// console keeps after dorva has ended. Every user of the console's keys (the
// dialogue's and the copy's console, play's keys, the closing key) takes it
// here and gives it back here, and while it is taken a fault puts back the
// mode found before the program ends.
#pragma once

#include "platform/process/system_win32.h"

namespace dorva {

struct ConsoleInputMode {
  HANDLE input;  // the console input whose mode was taken
  DWORD saved;   // its mode when it was taken
  bool taken;    // ours is set: `saved` is to go back
};

// True when the handle is a console's, with its mode in `mode`.
bool is_console(HANDLE handle, DWORD& mode);

// Keeps the input's mode and sets `mode`; false, with nothing changed, when
// the handle is no console or refuses the mode.
bool console_input_take(ConsoleInputMode& held, HANDLE input, DWORD mode);

// Puts back the mode found. Safe to call more than once.
void console_input_give_back(ConsoleInputMode& held);

}  // namespace dorva

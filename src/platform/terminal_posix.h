// The terminal the program runs on: which standard streams are terminals, the
// screen's device and size, and raw mode with the settings to restore.
#pragma once

#include <termios.h>

namespace dorva {

struct TerminalSession {
  int input_fd;             // standard input
  int output_fd;            // standard output
  bool input_is_terminal;   // standard input is the keyboard
  bool output_is_terminal;  // standard output is the screen
  int screen_fd;            // where the screen is shown: stdout, /dev/tty or -1
  bool screen_fd_opened;    // screen_fd was opened here and is closed at the end
  int columns, rows;        // the screen terminal's size (80 x 25 without one)
  bool raw;                 // the keyboard is in raw mode; `saved` is what to restore
  termios saved;
  bool cursor_shape_changed;  // the cursor shape must go back to the default
};

// Looks at the standard streams, opens /dev/tty when only standard output is
// redirected, and switches the keyboard to raw mode: no signal keys (ISIG), no
// flow control (IXON), no CR translation (ICRNL), no echo, byte at a time.
void terminal_start(TerminalSession& session);

// Puts back exactly the settings found at start and the default cursor shape.
// Safe to call more than once, and from the end paths after a hang-up.
void terminal_restore(TerminalSession& session);

// The current size of the screen terminal, for a resize; false without one.
bool terminal_size(const TerminalSession& session, int& columns, int& rows);

}  // namespace dorva

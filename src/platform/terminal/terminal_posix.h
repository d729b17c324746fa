// The terminal the program runs on: which standard streams are terminals,
// what the terminal understands, the screen's device and size, and raw mode
// with the settings to restore. Everything of dorva that takes the terminal
// (the dialogue's and the copy's console, play's keys, the closing key, the
// sheet's pager) takes it here, so that every way out, a fault's included,
// puts back the settings found.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>

#include "platform/screen/screen_ansi.h"

namespace dorva {

// What TERM says about the terminal's escape sequences.
enum class TerminalKind : std::uint8_t {
  VT,     // the common VT100 and xterm sequences
  XTERM,  // TERM=xterm*: also the mode that sends Alt as an ESC prefix
  LINUX,  // TERM=linux*: the Linux console, with its own cursor-shape sequence
  DUMB,   // TERM=dumb, empty or unset: no escape sequences at all; the
          // standard streams are used as if both were redirected
};

struct TerminalSession {
  int input_fd;             // standard input
  int output_fd;            // standard output
  bool input_is_terminal;   // standard input is a terminal
  bool output_is_terminal;  // standard output is a terminal
  TerminalKind kind;
  int screen_fd;          // where the screen is shown: stdout, the keyboard's terminal or -1
  bool screen_fd_opened;  // screen_fd was opened here and is closed at the end
  int line_fd;            // a dumb terminal that shows the dialogue line by line: stdout
                          // when it is a terminal, else the keyboard's terminal, else -1
  bool line_fd_opened;    // line_fd was opened here and is closed at the end
  int columns, rows;      // the screen terminal's size (80 x 25 without one)
  bool raw;               // the keyboard is in raw mode; `saved` is what to restore
  bool drop_typed;        // raw mode is taken and left with the keys typed and not read thrown away
  bool lent;              // a program started here has the terminal; `saved` goes back after it
  termios saved;          // the settings found (at start, or when the program went on)
  termios raw_settings;   // the settings raw mode gave the terminal
};

// True when TERM names a terminal that can show the full screen.
inline bool full_screen(const TerminalSession& session) { return session.kind != TerminalKind::DUMB; }

// Looks at the standard streams and TERM. Keys come from the keyboard in raw
// mode when standard input is a terminal that can show the full screen: no
// signal keys (ISIG), no flow control (IXON), no CR translation (ICRNL), no
// echo, byte at a time. The screen is shown on standard output when that is
// such a terminal, else on the keyboard's terminal when standard input is one;
// on a dumb terminal the dialogue line by line goes to the same place.
void terminal_start(TerminalSession& session);

// On a dumb keyboard terminal, which reads line by line: every key from now
// on as it is pressed, not echoed, the signal keys still signals (for the
// closing key prompt). Leaving raw mode puts the line mode back.
void terminal_read_single_keys(TerminalSession& session);

// For a prompt that waits for one key, on the terminal of both standard
// streams: the streams looked at and the settings found kept, the terminal
// not touched yet. False when either stream is no terminal or the settings
// cannot be read. terminal_enter_raw then takes raw mode with the keys typed
// before it thrown away (they do not answer the prompt).
bool terminal_find_one_key(TerminalSession& session);

// Raw mode as terminal_start takes it, and the fault handler's restore armed.
void terminal_enter_raw(TerminalSession& session);

// Leaves raw mode: puts back the settings found. Safe to call more than once.
void terminal_leave_raw(TerminalSession& session);

// Before a stop: the fault handler's restore disarmed and raw mode left.
void terminal_before_stop(TerminalSession& session);

// After a stop: raw mode again (terminal_enter_raw_again) and the fault
// handler's restore armed again, with the reset bytes it had.
void terminal_after_stop(TerminalSession& session);

// Around a program started on the terminal that `fd` writes to (the pager),
// which sets the terminal's modes itself: the settings found now go back
// when terminal_take_back is called, however that program ended (a pager
// killed leaves its raw mode behind), and a fault's handler puts them back
// meanwhile. Without a terminal on `fd` nothing is done.
void terminal_lend(TerminalSession& session, int fd);
void terminal_take_back(TerminalSession& session);

// Raw mode again after the program was stopped. The settings found now
// become the ones to restore, unless they are raw mode's own (nobody touched
// the terminal while the program was stopped).
void terminal_enter_raw_again(TerminalSession& session);

// Leaves raw mode and closes what terminal_start opened. Safe to call more
// than once, and from the end paths after a hang-up.
void terminal_restore(TerminalSession& session);

// The current size of the screen terminal, for a resize; false without one.
bool terminal_size(const TerminalSession& session, int& columns, int& rows);

// What a fault's handler needs to put the terminal back: the settings to
// restore and the bytes that give the terminal its own modes again, copied
// here while nothing can interrupt them halfway. Disarmed, it does nothing.
void terminal_arm_crash_restore(const TerminalSession& session, const char* reset, int length);
void terminal_disarm_crash_restore();

// The fault handler's restore: async-signal-safe (write and tcsetattr).
void terminal_crash_restore();

// Builds the update and sends it with one write; false when the write failed.
bool present(TerminalView& view, Screen& screen);

// Writes all bytes, retrying partial writes and interruptions.
bool write_all(int fd, const char* bytes, std::size_t count);

// write_all to the descriptor that `fd` points to, for a writer handed its
// place as a pointer (the sheet's pieces).
bool write_all_to_fd(void* fd, const char* bytes, std::size_t count);

}  // namespace dorva

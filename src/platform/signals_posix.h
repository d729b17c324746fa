// Signals the program reacts to. The handlers only record the signal and wake
// the key wait through a self-pipe; everything else happens in the main flow.
#pragma once

namespace dorva {

// Installs the handlers for SIGINT, SIGTERM, SIGHUP and SIGWINCH, and ignores
// SIGPIPE (a closed output is an error to handle, not a death) and SIGXFSZ (a
// file size limit makes the write fail, which becomes "Disco pieno").
void signals_start();

// The read end of the self-pipe; readable when a signal has arrived.
int signal_wake_fd();

// Takes the oldest recorded signal of those that end or interrupt the program
// (SIGTERM, SIGHUP, SIGINT), or 0. The last one taken other than SIGINT is
// kept for die_by_taken_signal.
int take_ending_signal();

// True once per resize since the last call.
bool take_resize();

// Empties the self-pipe.
void drain_signal_wake();

// Restores the signal's default action and raises it, so the process ends the
// way that signal ends it.
[[noreturn]] void die_by_signal(int signal_number);

// die_by_signal of the last ending signal taken (SIGTERM if there was none).
[[noreturn]] void die_by_taken_signal();

}  // namespace dorva

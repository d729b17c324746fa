// Signals the program reacts to. The handlers of the signals that come from
// outside only record the signal and wake the key wait through a self-pipe;
// everything else happens in the main flow. The one exception is a fault
// (SIGSEGV and the like): the program cannot go on, so its handler puts the
// terminal back itself, with async-signal-safe calls only, and dies of it.
#pragma once

namespace dorva {

// Installs the handlers: every signal whose default action ends the process
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
// SIGPROF, SIGXCPU, SIGIO, SIGSTKFLT, SIGPWR, the real-time signals) is
// recorded as an ending; SIGTSTP, SIGCONT and SIGWINCH are recorded too.
// SIGPIPE (a closed output is an error to handle, not a death) and SIGXFSZ (a
// file size limit makes the write fail, which becomes "Disco pieno") are
// ignored. The faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP,
// SIGSYS) call `crash_cleanup` in the handler, then end the process by the
// fault; a handler that was there before (a sanitizer's) gets a real fault
// after the cleanup. A null `crash_cleanup` keeps the one set before.
void signals_start(void (*crash_cleanup)());

// Sets what a signal does: a handler, SIG_IGN or SIG_DFL, with reads that it
// cuts short restarted.
void set_signal_handler(int signal_number, void (*handler)(int));

// The cleanup a fault's handler calls: the terminal sets its restore here
// when it takes the terminal, so the process's start needs no word of it.
void set_crash_cleanup(void (*crash_cleanup)());

// The read end of the self-pipe; readable when a signal has arrived.
int signal_wake_fd();

// Takes the oldest recorded signal of those that end or interrupt the
// program, or 0; a SIGINT never hides another ending. The last one taken
// other than SIGINT is kept for die_by_taken_signal.
int take_ending_signal();

// From any thread: marks a wake and makes the self-pipe readable, so the key
// wait comes back without a signal and without any change of window.
void wake_key_wait();

// True once per wake_key_wait since the last call.
bool take_wake();

// True once per resize since the last call.
bool take_resize();

// True once per SIGTSTP: the program should give the terminal back and stop.
bool take_stop();

// True once per SIGCONT: the program was stopped and goes on.
bool take_continue();

// Stops the process as SIGTSTP does by default, and returns once it is
// continued (at once when the process group is orphaned: nobody could
// continue it, so the system does not stop it).
void stop_process();

// Empties the self-pipe.
void drain_signal_wake();

// Restores the signal's default action and raises it, so the process ends the
// way that signal ends it. Async-signal-safe.
[[noreturn]] void die_by_signal(int signal_number);

// die_by_signal of the last ending signal taken (SIGTERM if there was none).
[[noreturn]] void die_by_taken_signal();

}  // namespace dorva

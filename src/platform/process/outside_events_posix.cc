#include "platform/process/outside_events_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>

namespace dorva {
namespace {

// Signals whose default action ends the process, sent from outside: each
// ends the program the way SIGTERM does (SIGINT is the break instead). The
// real-time signals join them at start.
constexpr int ENDING_SIGNALS[] = {
    SIGHUP,    SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Faults: the program cannot go on after one, so the handler itself puts the
// terminal back.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int CRASH_SIGNAL_COUNT = sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0];

// A signal handler cannot be handed any context, so these few flags are the
// one place where the program keeps state outside its run struct.
volatile sig_atomic_t pending_end = 0;       // an ending signal, or SIGINT
volatile sig_atomic_t pending_resize = 0;    // SIGWINCH
volatile sig_atomic_t pending_stop = 0;      // SIGTSTP
volatile sig_atomic_t pending_continue = 0;  // SIGCONT
int wake_pipe[2] = {-1, -1};
// Set by another thread (the copy's sound), never by a handler.
std::atomic<bool> pending_wake{false};
int taken_ending = 0;  // the last ending signal handed to the program, SIGINT aside
void (*crash_cleanup_call)() = nullptr;
struct sigaction crash_previous[CRASH_SIGNAL_COUNT];  // the actions found at start

void write_wake_byte() {
  if (wake_pipe[1] >= 0) {
    char byte = 0;
    ssize_t ignored = write(wake_pipe[1], &byte, 1);
    (void)ignored;
  }
}

void on_signal(int signal_number) {
  int saved_errno = errno;
  if (signal_number == SIGWINCH) {
    pending_resize = 1;
  } else if (signal_number == SIGTSTP) {
    pending_stop = 1;
  } else if (signal_number == SIGCONT) {
    pending_continue = 1;
  } else if (pending_end == 0 || (signal_number != SIGINT && pending_end == SIGINT)) {
    pending_end = signal_number;
  }
  write_wake_byte();
  errno = saved_errno;
}

bool is_handler(const struct sigaction& action) {
  if (action.sa_flags & SA_SIGINFO) return action.sa_sigaction != nullptr;
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

// A fault raised by the processor (si_code > 0) goes on, after the cleanup,
// to a handler that was installed before dorva's (the sanitizer's, which
// reports it): returning makes the faulting instruction fault again. A signal
// sent with kill or raise (si_code <= 0), or a fault with no handler before,
// ends the process by that signal, with its core.
void on_crash(int signal_number, siginfo_t* info, void*) {
  if (crash_cleanup_call != nullptr) crash_cleanup_call();
  for (int i = 0; i < CRASH_SIGNAL_COUNT; ++i) {
    if (CRASH_SIGNALS[i] != signal_number) continue;
    bool fault = info != nullptr && info->si_code > 0 && signal_number != SIGTRAP && signal_number != SIGABRT;
    if (fault && is_handler(crash_previous[i])) {
      sigaction(signal_number, &crash_previous[i], nullptr);
      return;
    }
  }
  die_by_signal(signal_number);
}

void set_crash_handler(int index) {
  struct sigaction action {};
  action.sa_sigaction = on_crash;
  sigemptyset(&action.sa_mask);
  // On the alternate stack when there is one (the sanitizers set one up), so
  // that a stack overflow still reaches the handler.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // As in set_handler, it cannot fail for these signals.
  (void)sigaction(CRASH_SIGNALS[index], &action, &crash_previous[index]);
}

}  // namespace

void set_signal_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // sigaction fails only for a bad signal number or SIGKILL and SIGSTOP,
  // which are never passed here, so its result is dropped.
  (void)sigaction(signal_number, &action, nullptr);
}

void signals_start(void (*crash_cleanup)()) {
  // Started again (each call of a drill plays anew), the handlers are set
  // again but the pipe the run already has is kept.
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_pipe[0] = wake_pipe[1] = -1;
  }
  if (crash_cleanup != nullptr) crash_cleanup_call = crash_cleanup;
  for (int ending : ENDING_SIGNALS) set_signal_handler(ending, on_signal);
  for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) set_signal_handler(real_time, on_signal);
  for (int caught : {SIGWINCH, SIGTSTP, SIGCONT}) set_signal_handler(caught, on_signal);
  // A closed pipe and a file size limit become failed writes, reported as such.
  for (int ignored : {SIGPIPE, SIGXFSZ}) set_signal_handler(ignored, SIG_IGN);
  for (int i = 0; i < CRASH_SIGNAL_COUNT; ++i) set_crash_handler(i);
}

void set_crash_cleanup(void (*crash_cleanup)()) { crash_cleanup_call = crash_cleanup; }

int signal_wake_fd() { return wake_pipe[0]; }

int take_ending_signal() {
  int signal_number = pending_end;
  pending_end = 0;
  if (signal_number != 0 && signal_number != SIGINT) taken_ending = signal_number;
  return signal_number;
}

void wake_key_wait() {
  pending_wake.store(true);
  write_wake_byte();
}

bool take_wake() { return pending_wake.exchange(false); }

bool take_resize() {
  bool resized = pending_resize != 0;
  pending_resize = 0;
  return resized;
}

bool take_stop() {
  bool stop = pending_stop != 0;
  pending_stop = 0;
  return stop;
}

bool take_continue() {
  bool continued = pending_continue != 0;
  pending_continue = 0;
  return continued;
}

void stop_process() {
  set_signal_handler(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  set_signal_handler(SIGTSTP, on_signal);
}

void drain_signal_wake() {
  char bytes[64];
  while (wake_pipe[0] >= 0 && read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

void die_by_signal(int signal_number) {
  set_signal_handler(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

void die_by_taken_signal() { die_by_signal(taken_ending != 0 ? taken_ending : SIGTERM); }

}  // namespace dorva

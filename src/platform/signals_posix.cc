#include "platform/signals_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>

namespace dorva {
namespace {

// A signal handler cannot be handed any context, so these few flags are the
// one place where the program keeps state outside its run struct.
volatile sig_atomic_t pending_end = 0;     // SIGTERM, SIGHUP or SIGINT
volatile sig_atomic_t pending_resize = 0;  // SIGWINCH
int wake_pipe[2] = {-1, -1};
int taken_ending = 0;  // the last ending signal handed to the program, SIGINT aside

void on_signal(int signal_number) {
  int saved_errno = errno;
  if (signal_number == SIGWINCH) {
    pending_resize = 1;
  } else if (pending_end == 0 || signal_number != SIGINT) {
    pending_end = signal_number;
  }
  if (wake_pipe[1] >= 0) {
    char byte = 0;
    ssize_t ignored = write(wake_pipe[1], &byte, 1);
    (void)ignored;
  }
  errno = saved_errno;
}

void set_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void signals_start() {
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_pipe[0] = wake_pipe[1] = -1;
  }
  for (int caught : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) set_handler(caught, on_signal);
  // A closed pipe and a file size limit become failed writes, reported as such.
  for (int ignored : {SIGPIPE, SIGXFSZ}) set_handler(ignored, SIG_IGN);
}

int signal_wake_fd() { return wake_pipe[0]; }

int take_ending_signal() {
  int signal_number = pending_end;
  pending_end = 0;
  if (signal_number != 0 && signal_number != SIGINT) taken_ending = signal_number;
  return signal_number;
}

bool take_resize() {
  bool resized = pending_resize != 0;
  pending_resize = 0;
  return resized;
}

void drain_signal_wake() {
  char bytes[64];
  while (wake_pipe[0] >= 0 && read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

void die_by_signal(int signal_number) {
  set_handler(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

}  // namespace dorva

namespace dorva {

void die_by_taken_signal() { die_by_signal(taken_ending != 0 ? taken_ending : SIGTERM); }

}  // namespace dorva

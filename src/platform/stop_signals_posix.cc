/*
 * The handler keeps the first ending signal for polling; end_by_signal then ends the process by
 * that signal's default action.
 */
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

#include "platform/stop_signals.h"

namespace dorva {
namespace {

volatile sig_atomic_t recorded = 0;

void record(int signal_number) {
  if (recorded == 0) recorded = signal_number;
}

}  // namespace

void stop_signals_start() {
  struct sigaction action {};
  action.sa_handler = record;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal_number, &action, nullptr);
  // Ignored, both become write errors (EPIPE, EFBIG) instead of ending the process.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

int stop_signal() { return recorded; }

void end_by_signal(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
  // Reached if the raise did not end the process: SIGINT (2) exits with 130.
  _exit(128 + signal_number);
}

}  // namespace dorva

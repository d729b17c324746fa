#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

#include "platform/process/outside_events_posix.h"
#include "platform/process/stop_signals.h"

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
  set_signal_handler(SIGPIPE, SIG_IGN);
  set_signal_handler(SIGXFSZ, SIG_IGN);
}

int stop_signal() { return recorded; }

// The way out the dialogue's signals take: the default action restored, the
// signal unblocked and raised.
void end_by_signal(int signal_number) { die_by_signal(signal_number); }

// The run's own handlers restart a read; these record the signal and let
// the read fail with EINTR. One the run's handlers took and no one acted on
// yet is not lost.
void piped_read_start() {
  stop_signals_start();
  if (int signal_number = take_ending_signal()) end_by_signal(signal_number);
  piped_read_end();
}

void piped_read_end() {
  if (recorded != 0) end_by_signal(recorded);
}

}  // namespace dorva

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
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

int stop_signal() { return recorded; }

// The way out the dialogue's signals take: the default action restored, the
// signal unblocked and raised.
void end_by_signal(int signal_number) { die_by_signal(signal_number); }

}  // namespace dorva

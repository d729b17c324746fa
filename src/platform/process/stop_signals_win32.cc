#include <csignal>
#include <cstdlib>

#include "platform/process/stop_signals.h"

namespace dorva {
namespace {

volatile std::sig_atomic_t recorded = 0;

void record(int signal_number) {
  if (recorded == 0) recorded = signal_number;
  // The C library resets the handler on each signal.
  std::signal(signal_number, record);
}

}  // namespace

void stop_signals_start() {
  std::signal(SIGINT, record);
  std::signal(SIGTERM, record);
  std::signal(SIGBREAK, record);
}

int stop_signal() { return recorded; }

// A console's break ends with the status a POSIX shell shows for it.
void end_by_signal(int signal_number) { std::_Exit(signal_number == SIGINT ? 130 : 128 + signal_number); }

}  // namespace dorva

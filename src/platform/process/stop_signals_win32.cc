#include <csignal>
#include <cstdlib>

#include "platform/keys/host_console.h"
#include "platform/process/outside_events_win32.h"
#include "platform/process/process.h"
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

// The console's control handler records the break and cancels the main
// thread's read of a pipe, which then fails; the C library's handlers would
// take the event before it, and are left out.
void piped_read_start() {
  control_events_start();
  piped_read_end();
}

void piped_read_end() {
  ConsoleEvent event = take_control_event();
  if (event == ConsoleEvent::END) process_end_from_outside();
  if (event == ConsoleEvent::BREAK) end_by_signal(SIGINT);
  if (recorded != 0) end_by_signal(recorded);
}

}  // namespace dorva

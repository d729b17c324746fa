// dorva: writes Morse-code receiving practice files after a short dialogue.

#include <unistd.h>

#include "dialogue/start_up.h"
#include "platform/clock.h"
#include "platform/host_files.h"
#include "platform/signals.h"
#include "services/program_end.h"
#include "services/run.h"

int main() {
  using namespace dorva;
  signals_start();
  static SystemClock clock;
  static PosixHostFiles files;
  // The run's state is large (screen grids, buffers): it is made once, here,
  // and nothing is allocated after this point.
  Run& run = *new Run;
  run.clock = &clock;
  run.files = &files;
  run.finish = finish_process;
  console_start(run.console);
  run_program(run);
}

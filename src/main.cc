// dorva: writes Morse-code receiving practice files after a short dialogue.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "dialogue/start_up.h"
#include "platform/clock.h"
#include "platform/host_files.h"
#include "platform/signals.h"
#include "services/program_end.h"
#include "services/run.h"

namespace {

// A standard stream that the caller closed would otherwise lend its number to
// the next descriptor opened (the signal pipe, /dev/tty, the practice file),
// which would then be read as the answers or written as the dialogue. Each
// closed one is held by /dev/null opened read-only: reading it is the end of
// the input, writing to it fails as a closed output does.
void hold_closed_standard_streams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      int held = open("/dev/null", O_RDONLY);
      if (held >= 0 && held != fd) {
        dup2(held, fd);
        close(held);
      }
    }
  }
}

}  // namespace

int main() {
  using namespace dorva;
  hold_closed_standard_streams();
  signals_start();
  static SystemClock clock;
  static PosixHostFiles files;
  // The channel table is zero until a channel opens: in static storage its
  // 168 KB cost no page that is not used. The rest of the run's state (screen
  // grids, buffers) is made once, here; nothing is allocated after this point.
  constinit static ChannelTable channels;
  Run& run = *new Run;
  run.channels = &channels;
  run.clock = &clock;
  run.files = &files;
  run.finish = finish_process;
  console_start(run.console);
  run_program(run);
}

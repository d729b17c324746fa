#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/process/outside_events_posix.h"
#include "platform/process/process.h"

namespace dorva {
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

void process_start() {
  hold_closed_standard_streams();
  // A fault's handler puts the terminal back through the restore that the
  // terminal sets when it takes the terminal.
  signals_start(nullptr);
}

void process_exit(int status) { _exit(status); }

// SIGPIPE is blocked around the write, not ignored: no handler changes. A
// write to a pipe whose reader is gone then fails with EPIPE, and the signal
// it leaves pending is taken before the mask is restored, unless one was
// pending already.
bool print_to_standard_output(const char* text) {
  sigset_t pipe_only;
  sigset_t before;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &before);
  sigset_t pending;
  bool was_pending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  std::fputs(text, stdout);
  bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!was_pending && !sigismember(&before, SIGPIPE)) {
    timespec now{0, 0};
    while (sigtimedwait(&pipe_only, nullptr, &now) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return written;
}

void process_end_from_outside() { die_by_taken_signal(); }

}  // namespace dorva

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/process/outside_events_posix.h"
#include "platform/terminal/closing_key.h"
#include "platform/terminal/terminal_posix.h"

namespace dorva {
namespace {

// How long the rest of a key's sequence may take to follow its ESC.
constexpr int REST_OF_KEY_MS = 50;

// Reads what the key sent, the rest of an escape sequence included, so
// that none of it reaches the shell. Returns its first byte.
char32_t take_key_bytes() {
  unsigned char bytes[64];
  ssize_t count = 0;
  while ((count = ::read(STDIN_FILENO, bytes, sizeof bytes)) < 0 && errno == EINTR) {
  }
  char32_t first = count > 0 ? bytes[0] : 0;
  pollfd more{STDIN_FILENO, POLLIN, 0};
  while (::poll(&more, 1, REST_OF_KEY_MS) > 0 && (more.revents & POLLIN) != 0) {
    if (::read(STDIN_FILENO, bytes, sizeof bytes) <= 0) break;
  }
  return first;
}

}  // namespace

char32_t wait_for_closing_key(const char* prompt) {
  TerminalSession terminal{};
  if (!terminal_find_one_key(terminal)) return 0;
  std::fflush(stdout);
  (void)write_all(STDOUT_FILENO, "\n", 1);
  (void)write_all(STDOUT_FILENO, prompt, std::strlen(prompt));
  terminal_enter_raw(terminal);
  char32_t key = 0;
  for (;;) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}};
    int ready = ::poll(watched, 2, -1);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      key = take_key_bytes();
      break;
    }
    if (ready <= 0 || (watched[1].revents & POLLIN) == 0) continue;
    drain_signal_wake();
    int ending = take_ending_signal();
    if (ending != 0) {
      terminal_disarm_crash_restore();
      terminal_leave_raw(terminal);
      (void)write_all(STDOUT_FILENO, "\n", 1);
      die_by_signal(ending);
    }
    if (take_stop()) {
      terminal_before_stop(terminal);
      stop_process();
      // The settings found after the stop are the ones to give back.
      terminal_after_stop(terminal);
    }
    (void)take_continue();
    (void)take_resize();
  }
  terminal_disarm_crash_restore();
  terminal_leave_raw(terminal);
  (void)write_all(STDOUT_FILENO, "\n", 1);
  return key;
}

}  // namespace dorva

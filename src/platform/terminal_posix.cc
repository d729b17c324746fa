/*
 * Finds the terminal behind the standard streams, puts the keyboard in raw mode and undoes both at
 * the end. The session carries the state between the calls: terminal_start must fill it first,
 * since terminal_restore acts on its flags and clears them, which makes a second call do nothing.
 * The sizes at start and after a resize come from the same ioctl query.
 */
#include "platform/terminal_posix.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/terminal_present.h"

namespace dorva {
namespace {

bool read_size(int fd, int& columns, int& rows) {
  winsize size{};
  // A size of 0 counts as a failure too. The outputs are written only on success, so
  // terminal_start's 80 x 25 stays otherwise.
  if (fd < 0 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

void enter_raw_mode(TerminalSession& session) {
  if (tcgetattr(STDIN_FILENO, &session.saved) != 0) return;
  termios raw = session.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT | INPCK);
  raw.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Set only once the settings are taken, so terminal_restore never puts back a `saved` that was
  // not filled in.
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == 0) session.raw = true;
}

}  // namespace

void terminal_start(TerminalSession& session) {
  session.input_fd = STDIN_FILENO;
  session.output_fd = STDOUT_FILENO;
  session.input_is_terminal = isatty(STDIN_FILENO) == 1;
  session.output_is_terminal = isatty(STDOUT_FILENO) == 1;
  session.screen_fd = -1;
  session.screen_fd_opened = false;
  session.raw = false;
  session.cursor_shape_changed = false;
  if (session.output_is_terminal) {
    session.screen_fd = STDOUT_FILENO;
  } else {
    int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      session.screen_fd = fd;
      session.screen_fd_opened = true;
    }
  }
  session.columns = 80;
  session.rows = 25;
  read_size(session.screen_fd, session.columns, session.rows);
  if (session.input_is_terminal) enter_raw_mode(session);
}

void terminal_restore(TerminalSession& session) {
  // The reset must go out before screen_fd is closed below.
  if (session.cursor_shape_changed && session.screen_fd >= 0) {
    static const char reset[] = "\x1b[0 q";
    write_all(session.screen_fd, reset, sizeof reset - 1);
    session.cursor_shape_changed = false;
  }
  if (session.raw) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &session.saved);
    session.raw = false;
  }
  if (session.screen_fd_opened) {
    close(session.screen_fd);
    session.screen_fd_opened = false;
    session.screen_fd = -1;
  }
}

bool terminal_size(const TerminalSession& session, int& columns, int& rows) {
  return read_size(session.screen_fd, columns, rows);
}

}  // namespace dorva

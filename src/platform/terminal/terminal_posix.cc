#include "platform/terminal/terminal_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/process/outside_events_posix.h"
#include "platform/terminal/terminal.h"

namespace dorva {
namespace {

bool read_size(int fd, int& columns, int& rows) {
  winsize size{};
  if (fd < 0 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

bool starts_with(const char* text, const char* start) { return std::strncmp(text, start, std::strlen(start)) == 0; }

// Without TERM nothing says which sequences the terminal understands, so an
// unset or empty TERM counts as a dumb terminal.
TerminalKind kind_of_terminal(const char* term) {
  if (term == nullptr || term[0] == '\0' || std::strcmp(term, "dumb") == 0) return TerminalKind::DUMB;
  if (std::strcmp(term, "linux") == 0 || starts_with(term, "linux-")) return TerminalKind::LINUX;
  if (starts_with(term, "xterm")) return TerminalKind::XTERM;
  return TerminalKind::VT;
}

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
         cfgetospeed(&a) == cfgetospeed(&b);
}

// A prompt for one key drops what was typed before it, and what was typed
// after its key (the rest of a sequence) never reaches the shell.
int raw_action(const TerminalSession& session) { return session.drop_typed ? TCSAFLUSH : TCSADRAIN; }

void enter_raw_mode(TerminalSession& session) {
  termios raw = session.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT | INPCK);
  raw.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // A terminal that refuses raw mode is left as it is (the keys then arrive
  // as the terminal sends them) and is not "restored" at the end.
  if (tcsetattr(session.input_fd, raw_action(session), &raw) != 0) return;
  session.raw = true;
  // What the terminal took, which may differ in bits it does not support.
  if (tcgetattr(session.input_fd, &session.raw_settings) != 0) session.raw_settings = raw;
}

// The terminal that standard input reads, opened for writing the screen:
// its own device, else the controlling terminal.
int open_keyboard_terminal() {
  char name[256];
  int fd = -1;
  if (ttyname_r(STDIN_FILENO, name, sizeof name) == 0) fd = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  return fd;
}

// The fault handler's copy of what to restore.
struct CrashRestore {
  int input_fd;
  bool raw;
  termios saved;
  int screen_fd;
  char reset[64];
  std::size_t reset_length;
};
CrashRestore crash_restore;
volatile sig_atomic_t crash_restore_armed = 0;

}  // namespace

void terminal_start(TerminalSession& session) {
  session.input_fd = STDIN_FILENO;
  session.output_fd = STDOUT_FILENO;
  session.input_is_terminal = isatty(STDIN_FILENO) == 1;
  session.output_is_terminal = isatty(STDOUT_FILENO) == 1;
  session.kind = kind_of_terminal(std::getenv("TERM"));
  session.screen_fd = -1;
  session.screen_fd_opened = false;
  session.line_fd = -1;
  session.line_fd_opened = false;
  session.raw = false;
  session.drop_typed = false;
  session.lent = false;
  // The screen, or on a dumb terminal the dialogue line by line, goes to
  // standard output when that is a terminal, else to the keyboard's.
  int& shown_fd = full_screen(session) ? session.screen_fd : session.line_fd;
  bool& shown_fd_opened = full_screen(session) ? session.screen_fd_opened : session.line_fd_opened;
  if (session.output_is_terminal) {
    shown_fd = STDOUT_FILENO;
  } else if (session.input_is_terminal) {
    shown_fd = open_keyboard_terminal();
    shown_fd_opened = shown_fd >= 0;
  }
  session.columns = 80;
  session.rows = 25;
  read_size(session.screen_fd, session.columns, session.rows);
  // Without the settings to restore (tcgetattr failed), raw mode is not
  // taken at all, so the terminal is never left other than it was found.
  if (session.input_is_terminal && full_screen(session) && tcgetattr(session.input_fd, &session.saved) == 0) {
    enter_raw_mode(session);
  }
}

void terminal_read_single_keys(TerminalSession& session) {
  if (full_screen(session) || !session.input_is_terminal || session.raw) return;
  if (tcgetattr(session.input_fd, &session.saved) != 0) return;
  termios keys = session.saved;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  if (tcsetattr(session.input_fd, TCSADRAIN, &keys) != 0) return;
  session.raw = true;
  if (tcgetattr(session.input_fd, &session.raw_settings) != 0) session.raw_settings = keys;
}

bool terminal_find_one_key(TerminalSession& session) {
  session = TerminalSession{};
  session.input_fd = STDIN_FILENO;
  session.output_fd = STDOUT_FILENO;
  session.input_is_terminal = isatty(STDIN_FILENO) == 1;
  session.output_is_terminal = isatty(STDOUT_FILENO) == 1;
  // The prompt sends no escape sequence, so any terminal takes the key.
  session.kind = TerminalKind::VT;
  session.screen_fd = STDOUT_FILENO;
  session.line_fd = -1;
  session.drop_typed = true;
  if (!session.input_is_terminal || !session.output_is_terminal) return false;
  return tcgetattr(session.input_fd, &session.saved) == 0;
}

void terminal_enter_raw(TerminalSession& session) {
  enter_raw_mode(session);
  terminal_arm_crash_restore(session, nullptr, 0);
}

void terminal_leave_raw(TerminalSession& session) {
  if (!session.raw) return;
  // Nothing more can be done for a terminal that refuses its own settings
  // back (it has gone away, say), so the result is dropped.
  (void)tcsetattr(session.input_fd, raw_action(session), &session.saved);
  session.raw = false;
}

void terminal_before_stop(TerminalSession& session) {
  terminal_disarm_crash_restore();
  terminal_leave_raw(session);
}

void terminal_after_stop(TerminalSession& session) {
  terminal_enter_raw_again(session);
  // The reset bytes stay as they were copied; only the settings changed.
  crash_restore_armed = 0;
  crash_restore.input_fd = session.input_fd;
  crash_restore.raw = session.raw;
  crash_restore.saved = session.saved;
  crash_restore_armed = 1;
}

void terminal_lend(TerminalSession& session, int fd) {
  session = TerminalSession{};
  session.screen_fd = -1;
  session.line_fd = -1;
  if (isatty(fd) != 1 || tcgetattr(fd, &session.saved) != 0) return;
  session.input_fd = fd;
  session.lent = true;
  terminal_arm_crash_restore(session, nullptr, 0);
}

void terminal_take_back(TerminalSession& session) {
  if (!session.lent) return;
  terminal_disarm_crash_restore();
  (void)tcsetattr(session.input_fd, TCSADRAIN, &session.saved);
  session.lent = false;
}

void terminal_enter_raw_again(TerminalSession& session) {
  if (!session.input_is_terminal || !full_screen(session)) return;
  termios now{};
  if (tcgetattr(session.input_fd, &now) != 0) return;
  if (!same_settings(now, session.raw_settings)) session.saved = now;
  enter_raw_mode(session);
}

void terminal_restore(TerminalSession& session) {
  terminal_leave_raw(session);
  if (session.screen_fd_opened) {
    close(session.screen_fd);
    session.screen_fd_opened = false;
    session.screen_fd = -1;
  }
  if (session.line_fd_opened) {
    close(session.line_fd);
    session.line_fd_opened = false;
    session.line_fd = -1;
  }
}

bool standard_output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }
bool standard_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

int terminal_rows() {
  int columns = 0;
  int rows = 0;
  return read_size(STDOUT_FILENO, columns, rows) ? rows : 0;
}

bool terminal_size(const TerminalSession& session, int& columns, int& rows) {
  return read_size(session.screen_fd, columns, rows);
}

void terminal_arm_crash_restore(const TerminalSession& session, const char* reset, int length) {
  crash_restore_armed = 0;
  crash_restore.input_fd = session.input_fd;
  crash_restore.raw = session.raw || session.lent;
  crash_restore.saved = session.saved;
  crash_restore.screen_fd = session.screen_fd;
  crash_restore.reset_length = 0;
  if (length > 0 && static_cast<std::size_t>(length) <= sizeof crash_restore.reset) {
    crash_restore.reset_length = static_cast<std::size_t>(length);
    std::memcpy(crash_restore.reset, reset, crash_restore.reset_length);
  }
  set_crash_cleanup(terminal_crash_restore);
  crash_restore_armed = 1;
}

// Read before it is written: a run that never armed it dirties no page here.
void terminal_disarm_crash_restore() {
  if (crash_restore_armed != 0) crash_restore_armed = 0;
}

void terminal_crash_restore() {
  if (crash_restore_armed == 0) return;
  crash_restore_armed = 0;
  if (crash_restore.screen_fd >= 0 && crash_restore.reset_length > 0) {
    ssize_t ignored = write(crash_restore.screen_fd, crash_restore.reset, crash_restore.reset_length);
    (void)ignored;
  }
  if (crash_restore.raw) tcsetattr(crash_restore.input_fd, TCSADRAIN, &crash_restore.saved);
}

bool present(TerminalView& view, Screen& screen) {
  if (view.fd < 0) {
    screen.pending_beeps = 0;
    screen.pending_scrolls = 0;
    return true;
  }
  std::size_t count = build_update(view, screen);
  if (count == 0) return true;
  ++view.writes;
  view.bytes_sent += count;
  return write_all(view.fd, view.out, count);
}

bool write_all(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool write_all_to_fd(void* fd, const char* bytes, std::size_t count) {
  return write_all(*static_cast<const int*>(fd), bytes, count);
}

}  // namespace dorva

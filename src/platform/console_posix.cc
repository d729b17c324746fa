#include "platform/console_posix.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/signals_posix.h"

namespace dorva {
namespace {

// How long a lone Esc waits for the rest of a sequence.
constexpr int ESCAPE_TIMEOUT_MS = 40;

ConsoleEvent outside_event(int signal_number) {
  if (signal_number == SIGINT) return ConsoleEvent::BREAK;
  return signal_number != 0 ? ConsoleEvent::END : ConsoleEvent::NONE;
}

}  // namespace

PosixConsole::PosixConsole(const TerminalSession& session) : terminal_(session) {
  view_init(view_, terminal_.screen_fd, terminal_.columns, terminal_.rows);
  keyboard_init(keyboard_, terminal_.input_is_terminal);
}

ConsoleAttachment PosixConsole::attachment() const {
  return ConsoleAttachment{terminal_.input_is_terminal, terminal_.output_is_terminal, terminal_.columns,
                           terminal_.rows};
}

// The cursor shape goes back to the default with the last update, so the end
// costs no write of its own; restore() sends it only if that update failed.
bool PosixConsole::present(Screen& screen, bool last) {
  view_.closing = last;
  bool sent = dorva::present(view_, screen);
  if (view_.shape_sent != 0) terminal_.cursor_shape_changed = true;
  if (last && view_.shape_sent == 0) terminal_.cursor_shape_changed = false;
  return sent;
}

bool PosixConsole::write_output(Text bytes) { return write_all(terminal_.output_fd, bytes.data(), bytes.size()); }

bool PosixConsole::take_key(Key& key) { return keyboard_take_key(keyboard_, key); }

// What the signals that came ask for: the end or the break first, then a
// repaint after a resize. NONE when they asked for nothing.
ConsoleEvent PosixConsole::signal_event() {
  drain_signal_wake();
  bool resized = take_resize();
  if (resized) {
    int columns = 0;
    int rows = 0;
    if (terminal_size(terminal_, columns, rows)) {
      view_.columns = std::clamp(columns, 1, MAX_SCREEN_COLUMNS);
      view_.rows = std::clamp(rows, 1, MAX_SCREEN_ROWS);
    }
    view_invalidate(view_);
  }
  ConsoleEvent ending = outside_event(take_ending_signal());
  if (ending != ConsoleEvent::NONE) return ending;
  return resized ? ConsoleEvent::REDRAW : ConsoleEvent::NONE;
}

bool PosixConsole::read_more() {
  std::uint8_t* space = nullptr;
  int room = keyboard_room(keyboard_, space);
  if (room == 0) {
    keyboard_.flush_partial = true;  // cannot happen with real sequences; never stall
    return true;
  }
  for (;;) {
    ssize_t count = read(terminal_.input_fd, space, static_cast<std::size_t>(room));
    if (count > 0) {
      keyboard_added(keyboard_, static_cast<int>(count));
      return true;
    }
    if (count < 0 && errno == EINTR) continue;
    keyboard_.ended = true;
    return false;
  }
}

ConsoleEvent PosixConsole::wait() {
  int signal_fd = signal_wake_fd();
  for (;;) {
    if (keyboard_.ended) return keyboard_partial(keyboard_) ? ConsoleEvent::INPUT : ConsoleEvent::END_OF_INPUT;
    bool partial = keyboard_silence_decides(keyboard_);
    pollfd watched[2] = {{terminal_.input_fd, POLLIN, 0}, {signal_fd, POLLIN, 0}};
    int ready = poll(watched, signal_fd >= 0 ? 2 : 1, partial ? ESCAPE_TIMEOUT_MS : -1);
    if (ready < 0) {
      if (errno != EINTR) return ConsoleEvent::END_OF_INPUT;
      continue;  // the self-pipe says what the signal was
    }
    if (ready == 0) {
      keyboard_.flush_partial = true;  // a lone Esc, or a sequence cut short
      return ConsoleEvent::INPUT;
    }
    if (signal_fd >= 0 && (watched[1].revents & POLLIN)) {
      ConsoleEvent event = signal_event();
      if (event != ConsoleEvent::NONE) return event;
      continue;
    }
    if (read_more()) return ConsoleEvent::INPUT;
  }
}

ConsoleEvent PosixConsole::take_outside_event() { return outside_event(take_ending_signal()); }

void PosixConsole::discard_typeahead() {
  if (terminal_.input_is_terminal) tcflush(terminal_.input_fd, TCIFLUSH);
  keyboard_clear(keyboard_);
}

void PosixConsole::pause(int milliseconds) {
  timespec pause{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000 * 1000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

void PosixConsole::restore() { terminal_restore(terminal_); }

HostConsole& system_console() {
  static PosixConsole console([] {
    TerminalSession session{};
    terminal_start(session);
    return session;
  }());
  return console;
}

}  // namespace dorva

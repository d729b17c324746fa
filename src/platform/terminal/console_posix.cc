#include "platform/terminal/console_posix.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/process/outside_events_posix.h"
#include "platform/text/locale_charset_posix.h"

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
  if (terminal_.kind == TerminalKind::LINUX) view_.cursor_style = CursorStyle::LINUX;
  view_.alt_escape = terminal_.kind == TerminalKind::XTERM;
  // The locale's set is for a terminal that is drawn on or typed at; a run
  // on files and pipes alone keeps UTF-8 and loads nothing of the locale.
  bool on_terminal = terminal_.input_is_terminal || terminal_.output_is_terminal;
  if (on_terminal) {
    read_locale_charset(charset_);
    view_.charset = &charset_;
  }
  ConsoleAttachment attached = attachment();
  keyboard_init(keyboard_, attached.input_is_console ? KeySource::TERMINAL : KeySource::PIPED);
  // What a terminal types is in its locale's set; piped bytes keep their rules.
  if (terminal_.input_is_terminal) keyboard_.charset = &charset_;
  // Streams alone (no screen, no raw mode) leave a fault nothing to give back.
  if (terminal_.screen_fd >= 0 || terminal_.raw) arm_crash_restore();
}

ConsoleAttachment PosixConsole::attachment() const {
  bool full = full_screen(terminal_);
  bool input_is_console = terminal_.input_is_terminal && full;
  bool output_is_console = terminal_.output_is_terminal && full;
  bool screen_shown = !output_is_console && input_is_console && terminal_.screen_fd >= 0;
  // A dumb terminal reads the answers in its line mode and echoes them.
  bool answers_echoed = line_mode() && terminal_.input_is_terminal;
  bool line_terminal = answers_echoed && terminal_.output_is_terminal;
  return ConsoleAttachment{input_is_console,  output_is_console, screen_shown, answers_echoed,
                           terminal_.columns, terminal_.rows,    false,        line_terminal};
}

void PosixConsole::window_size(int& columns, int& rows) const {
  columns = view_.columns;
  rows = view_.rows;
}

// A dumb terminal shows the dialogue line by line on terminal_.line_fd.
bool PosixConsole::line_mode() const { return !full_screen(terminal_) && terminal_.line_fd >= 0; }

// The end's modes (the default cursor shape, Alt) go back with the last
// update, so the end costs no write of its own; restore() sends them only
// if that update failed or never came.
bool PosixConsole::present(Screen& screen, ScreenUpdate update) {
  bool last = update == ScreenUpdate::LAST;
  view_.closing = last;
  bool alt_was_on = view_.alt_escape_sent;
  bool sent = dorva::present(view_, screen);
  if (last) last_update_failed_ = !sent;
  // A restore of the Alt setting that may not have arrived is sent again.
  if (last && !sent && alt_was_on) view_.alt_escape_sent = true;
  // Once xterm's Alt setting is saved, a fault's handler restores it too.
  if (!alt_was_on && view_.alt_escape_sent) arm_crash_restore();
  return sent;
}

// A dumb terminal shows the log: its code page 437 characters go as the
// terminal's set shows them (UTF-8 glyphs, or an 8-bit set's bytes with plain
// stand-ins for the lines it lacks, as it takes no escape sequences); bytes
// below 80h (the line breaks among them) go as they are. What follows the
// last line break is kept, to be shown again.
bool PosixConsole::show_lines(Text bytes) {
  char glyphs[512];
  std::size_t fill = 0;
  for (char byte : bytes) {
    auto code = static_cast<std::uint8_t>(byte);
    Text glyph = code < 0x80 ? Text(&byte, 1) : plain_glyph(*view_.charset, code);
    if (fill + glyph.size() > sizeof glyphs) {
      if (!write_all(terminal_.line_fd, glyphs, fill)) return false;
      fill = 0;
    }
    for (char part : glyph) {
      glyphs[fill++] = part;
      if (part == '\n') {
        open_line_length_ = 0;
      } else if (open_line_length_ < sizeof open_line_) {
        open_line_[open_line_length_++] = part;
      }
    }
  }
  return write_all(terminal_.line_fd, glyphs, fill);
}

// Standard output, and a dumb keyboard terminal beside it when it is a file
// or a pipe: that terminal's failures do not fail the log.
bool PosixConsole::write_output(Text bytes) {
  if (line_mode() && terminal_.output_is_terminal) return show_lines(bytes);
  if (line_mode()) (void)show_lines(bytes);
  return write_all(terminal_.output_fd, bytes.data(), bytes.size());
}

// The terminal echoed the answer and ended its line.
bool PosixConsole::write_echoed_answer(Text bytes) {
  open_line_length_ = 0;
  if (terminal_.output_is_terminal) return true;
  return write_all(terminal_.output_fd, bytes.data(), bytes.size());
}

// What was typed of the line so far went with the stop (the terminal drops
// it with the signal key), so the question comes again from its start, on a
// new line below the terminal's ^Z or the shell's lines.
void PosixConsole::show_open_line_again() {
  if (!line_mode() || open_line_length_ == 0) return;
  (void)write_all(terminal_.line_fd, "\r\n", 2);
  (void)write_all(terminal_.line_fd, open_line_, open_line_length_);
}

void PosixConsole::read_single_keys() {
  single_keys_ = true;
  terminal_read_single_keys(terminal_);
  arm_crash_restore();
}

bool PosixConsole::take_key(Key& key) { return keyboard_take_key(keyboard_, key); }

// The copy of what to restore that a fault's handler uses.
void PosixConsole::arm_crash_restore() {
  std::size_t length = build_release_bytes(view_, ReleaseModes::ALL, ReleaseCursor::IN_PLACE);
  terminal_arm_crash_restore(terminal_, view_.out, static_cast<int>(length));
  view_.length = 0;
}

// Before a stop: the terminal's own modes, the cursor under the screen, the
// settings found.
void PosixConsole::give_back_terminal() {
  terminal_disarm_crash_restore();
  std::size_t length = build_release(view_, ReleaseModes::CHANGED, ReleaseCursor::BELOW);
  if (view_.fd >= 0 && length > 0) (void)write_all(view_.fd, view_.out, length);
  terminal_leave_raw(terminal_);
}

// The size the screen's terminal has now; the view is clipped to it.
void PosixConsole::update_size() {
  int columns = 0;
  int rows = 0;
  if (!terminal_size(terminal_, columns, rows)) return;
  view_.columns = std::clamp(columns, 1, MAX_SCREEN_COLUMNS);
  view_.rows = std::clamp(rows, 1, MAX_SCREEN_ROWS);
}

// After a stop: raw mode again (the settings found now are the ones to give
// back, unless they are raw mode's), the size the terminal has now (it may
// have changed while nobody told the program), and a repaint of everything
// with the cursor shape; a dumb terminal at the closing prompt hands over
// single keys again. After a SIGSTOP, which has no handler, xterm's Alt
// setting is still the saved one's stand-in: it is not saved a second time.
void PosixConsole::take_terminal_again() {
  terminal_enter_raw_again(terminal_);
  if (single_keys_) terminal_read_single_keys(terminal_);
  update_size();
  view_invalidate(view_);
  view_.shape_sent = 0;
  arm_crash_restore();
}

// What the signals that came ask for: the end or the break first; else a
// stop, a continuation or a resize, each of which comes back as a repaint;
// else a wake from another thread. NONE when they asked for nothing.
ConsoleEvent PosixConsole::signal_event() {
  drain_signal_wake();
  ConsoleEvent ending = outside_event(take_ending_signal());
  if (ending != ConsoleEvent::NONE) return ending;
  bool stopped = take_stop();
  if (stopped) {
    give_back_terminal();
    stop_process();
  }
  // A SIGSTOP has no handler: its SIGCONT alone says that the program stopped.
  bool continued = take_continue();
  if (stopped || continued) {
    take_terminal_again();
    show_open_line_again();
  }
  bool resized = take_resize();
  if (resized) {
    update_size();
    view_invalidate(view_);
  }
  // A wake alone asks for the ordinary update: only what changed is sent.
  bool woke = take_wake();
  if (stopped || continued || resized) return ConsoleEvent::REDRAW;
  return woke ? ConsoleEvent::WAKE : ConsoleEvent::NONE;
}

bool PosixConsole::read_more() {
  std::uint8_t* space = nullptr;
  int room = keyboard_room(keyboard_, space);
  if (room == 0) {
    keyboard_decide_now(keyboard_);  // cannot happen with real sequences; never stall
    return true;
  }
  for (;;) {
    ssize_t count = read(terminal_.input_fd, space, static_cast<std::size_t>(room));
    if (count > 0) {
      keyboard_added(keyboard_, static_cast<int>(count));
      return true;
    }
    if (count < 0 && errno == EINTR) continue;
    keyboard_input_ended(keyboard_, count < 0);
    return false;
  }
}

ConsoleEvent PosixConsole::wait() {
  int signal_fd = signal_wake_fd();
  for (;;) {
    if (keyboard_ended(keyboard_)) return keyboard_end_event(keyboard_);
    bool partial = keyboard_silence_decides(keyboard_);
    pollfd watched[2] = {{terminal_.input_fd, POLLIN, 0}, {signal_fd, POLLIN, 0}};
    int ready = poll(watched, signal_fd >= 0 ? 2 : 1, partial ? ESCAPE_TIMEOUT_MS : -1);
    if (ready < 0) {
      if (errno != EINTR) return ConsoleEvent::INPUT_FAILED;
      continue;  // the self-pipe says what the signal was
    }
    if (ready == 0) {
      keyboard_decide_now(keyboard_);  // a lone Esc, or a sequence cut short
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
  if (terminal_.raw) tcflush(terminal_.input_fd, TCIFLUSH);
  keyboard_clear(keyboard_);
}

void PosixConsole::pause(int milliseconds) {
  timespec pause{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000 * 1000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

void PosixConsole::restore() {
  terminal_disarm_crash_restore();
  // The shell's prompt comes on a line of its own: an end that left the
  // cursor inside a row (after *Interruzione* with piped answers, or in an
  // answer) ends that row on the terminal, not on the screen or in the log.
  if (view_.fd >= 0 && view_.front_valid && !last_update_failed_ && view_.cursor_column != 1) {
    (void)write_all(view_.fd, "\r\n", 2);
    view_invalidate(view_);
  }
  bool unknown = last_update_failed_;
  if (unknown || view_.shape_sent != 0 || view_.alt_escape_sent) {
    std::size_t length =
        build_release(view_, unknown ? ReleaseModes::ALL : ReleaseModes::CHANGED, ReleaseCursor::IN_PLACE);
    if (view_.fd >= 0 && length > 0) (void)write_all(view_.fd, view_.out, length);
    last_update_failed_ = false;
  }
  // The shell's prompt comes on a line of its own.
  if (line_mode() && open_line_length_ > 0) (void)write_all(terminal_.line_fd, "\r\n", 2);
  open_line_length_ = 0;
  terminal_restore(terminal_);
  view_.fd = terminal_.screen_fd;
}

HostConsole& system_console() {
  static PosixConsole console([] {
    TerminalSession session{};
    terminal_start(session);
    return session;
  }());
  return console;
}

}  // namespace dorva

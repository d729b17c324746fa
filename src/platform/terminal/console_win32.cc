// The console on Windows: the console's input records decoded into keys (or
// redirected standard input, a byte a key), the screen written into the
// console window's cells, and redirected standard output as bytes.

#include <algorithm>

#include "platform/keys/console_keys.h"
#include "platform/keys/host_console.h"
#include "platform/keys/keyboard.h"
#include "platform/process/outside_events_win32.h"
#include "platform/process/system_win32.h"
#include "platform/screen/screen_cells.h"
#include "platform/terminal/terminal_win32.h"

namespace dorva {
namespace {

constexpr int INPUT_RECORDS = 64;  // read at a time; the console's queue holds the rest

// How long the end of redirected input waits for a control event behind it.
constexpr DWORD BREAK_AFTER_END_MS = 50;

// The two cursor shapes, as percentages of the cell: an underline while
// typing over, a block in insert mode.
constexpr DWORD OVERWRITE_CURSOR = 25;
constexpr DWORD INSERT_CURSOR = 100;

class Win32Console;

// A fault ends the program without its end path: the filter gives the
// console back its modes first, then hands the fault on.
Win32Console* console_to_restore = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER earlier_filter = nullptr;
LONG WINAPI restore_on_fault(EXCEPTION_POINTERS* fault);

class Win32Console final : public HostConsole {
 public:
  Win32Console();
  Win32Console(const Win32Console&) = delete;
  Win32Console& operator=(const Win32Console&) = delete;

  ConsoleAttachment attachment() const override;
  void window_size(int& columns, int& rows) const override {
    columns = view_.columns;
    rows = view_.rows;
  }
  bool present(Screen& screen, ScreenUpdate update) override;
  bool write_output(Text bytes) override;
  bool take_key(Key& key) override;
  ConsoleEvent wait() override;
  ConsoleEvent take_outside_event() override;
  void discard_typeahead() override;
  void pause(int milliseconds) override;
  void restore() override;

 private:
  ConsoleEvent wait_for_console();
  ConsoleEvent wait_for_stream();
  bool read_window(int& columns, int& rows);
  bool set_cursor_shape(const CONSOLE_CURSOR_INFO& shape);

  HANDLE input_, output_;  // the standard handles
  bool input_is_console_, output_is_console_;
  bool closes_with_program_;          // no other process holds the console
  HANDLE screen_;                     // where the screen is shown: standard output, CONOUT$ or none
  bool screen_opened_;                // CONOUT$ was opened here and is closed at the end
  bool beep_by_bel_;                  // the screen's output mode acts on BEL
  COORD origin_;                      // the window's top-left cell at start
  int columns_, rows_;                // the window's size at start (80 x 25 without one)
  ConsoleInputMode input_mode_;       // the keyboard's mode at start, while ours is set
  CONSOLE_CURSOR_INFO saved_cursor_;  // the cursor's shape at start
  CONSOLE_CURSOR_INFO cursor_;        // the shape the console has now
  COORD cursor_at_;                   // where the cursor was put last; X = -1 when unknown
  CellView view_;                     // what the window shows of the screen

  INPUT_RECORD records_[INPUT_RECORDS];  // read, not yet taken
  int record_count_, record_next_;
  Key repeated_;       // the key of records_[record_next_] ...
  int repeats_left_;   // ... still to be taken this many times
  Keyboard keyboard_;  // redirected standard input
};

Win32Console::Win32Console()
    : input_(GetStdHandle(STD_INPUT_HANDLE)),
      output_(GetStdHandle(STD_OUTPUT_HANDLE)),
      input_is_console_(false),
      output_is_console_(false),
      closes_with_program_(false),
      screen_(INVALID_HANDLE_VALUE),
      screen_opened_(false),
      beep_by_bel_(false),
      origin_{0, 0},
      columns_(80),
      rows_(25),
      input_mode_{nullptr, 0, false},
      saved_cursor_{OVERWRITE_CURSOR, TRUE},
      cursor_{OVERWRITE_CURSOR, TRUE},
      cursor_at_{-1, -1},
      record_count_(0),
      record_next_(0),
      repeated_{KeyKind::REFUSED, 0},
      repeats_left_(0) {
  DWORD mode = 0;
  DWORD input_mode = 0;
  input_is_console_ = is_console(input_, input_mode);
  output_is_console_ = is_console(output_, mode);
  if (input_is_console_ && output_is_console_) {
    // A console that holds no process but dorva was made for it (a shortcut,
    // a double click), and its window goes when dorva ends; a cmd or a
    // batch file that started dorva keeps it open.
    DWORD processes[2];
    closes_with_program_ = GetConsoleProcessList(processes, 2) == 1;
  }
  if (output_is_console_) {
    screen_ = output_;
  } else if (input_is_console_) {
    // Standard output is redirected while the keys come from the console:
    // the screen still goes to the console. With both streams redirected
    // the console is left alone, as it was found: dorva neither reads nor
    // writes it.
    screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
    screen_opened_ = is_console(screen_, mode);
    if (!screen_opened_ && screen_ != INVALID_HANDLE_VALUE) CloseHandle(screen_);
    if (!screen_opened_) screen_ = INVALID_HANDLE_VALUE;
  }
  if (screen_ != INVALID_HANDLE_VALUE) {
    beep_by_bel_ = (mode & ENABLE_PROCESSED_OUTPUT) != 0;
    CONSOLE_SCREEN_BUFFER_INFO buffer;
    if (GetConsoleScreenBufferInfo(screen_, &buffer)) origin_ = {buffer.srWindow.Left, buffer.srWindow.Top};
    read_window(columns_, rows_);
    if (GetConsoleCursorInfo(screen_, &saved_cursor_)) cursor_ = saved_cursor_;
  }
  cell_view_init(view_, columns_, rows_);
  keyboard_init(keyboard_, KeySource::PIPED);
  if (input_is_console_) {
    // Keys one at a time as key events: no line editing, no echo, Ctrl+C as
    // a key; resizes reported. Quick edit and the insert flag stay as found.
    (void)console_input_take(input_mode_, input_, ENABLE_WINDOW_INPUT);
  }
  console_to_restore = this;
  earlier_filter = SetUnhandledExceptionFilter(restore_on_fault);
}

LONG WINAPI restore_on_fault(EXCEPTION_POINTERS* fault) {
  if (console_to_restore != nullptr) console_to_restore->restore();
  return earlier_filter != nullptr ? earlier_filter(fault) : EXCEPTION_CONTINUE_SEARCH;
}

bool Win32Console::read_window(int& columns, int& rows) {
  CONSOLE_SCREEN_BUFFER_INFO buffer;
  if (screen_ == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen_, &buffer)) return false;
  columns = buffer.srWindow.Right - buffer.srWindow.Left + 1;
  rows = buffer.srWindow.Bottom - buffer.srWindow.Top + 1;
  if (columns < 1 || rows < 1) return false;
  return true;
}

ConsoleAttachment Win32Console::attachment() const {
  // Standard output redirected with the keys from the console: the screen is
  // shown on the console beside the log. The console reads keys as events,
  // never in a line mode of its own, so nothing is echoed.
  bool screen_shown = !output_is_console_ && input_is_console_ && screen_ != INVALID_HANDLE_VALUE;
  return ConsoleAttachment{
      input_is_console_, output_is_console_, screen_shown, false, columns_, rows_, closes_with_program_, false};
}

bool Win32Console::set_cursor_shape(const CONSOLE_CURSOR_INFO& shape) {
  if (shape.dwSize == cursor_.dwSize && shape.bVisible == cursor_.bVisible) return true;
  if (!SetConsoleCursorInfo(screen_, &shape)) return false;
  cursor_ = shape;
  return true;
}

// One WriteConsoleOutputW of the rectangle that holds every change; the
// cursor moves and changes shape only when it must. The last update gives
// the cursor back its shape from the start, visible.
bool Win32Console::present(Screen& screen, ScreenUpdate kind) {
  if (screen_ == INVALID_HANDLE_VALUE) {
    screen.pending_beeps = 0;
    screen.pending_scrolls = 0;
    return true;
  }
  CellUpdate update = build_cell_update(view_, screen);
  bool sent = true;
  if (update.write) {
    const CellRectangle& area = update.area;
    COORD size{static_cast<SHORT>(area.right - area.left + 1), static_cast<SHORT>(area.bottom - area.top + 1)};
    SMALL_RECT region{static_cast<SHORT>(origin_.X + area.left), static_cast<SHORT>(origin_.Y + area.top),
                      static_cast<SHORT>(origin_.X + area.right), static_cast<SHORT>(origin_.Y + area.bottom)};
    static_assert(sizeof(CHAR_INFO) == sizeof(ConsoleCell), "a console cell is a character and an attribute");
    sent = WriteConsoleOutputW(screen_, reinterpret_cast<const CHAR_INFO*>(view_.cells), size, COORD{0, 0}, &region);
    if (!sent) cell_view_resize(view_, view_.columns, view_.rows);  // unknown again
  }
  COORD cursor{static_cast<SHORT>(origin_.X + update.cursor_column), static_cast<SHORT>(origin_.Y + update.cursor_row)};
  if (cursor.X != cursor_at_.X || cursor.Y != cursor_at_.Y) {
    if (SetConsoleCursorPosition(screen_, cursor)) cursor_at_ = cursor;
  }
  CONSOLE_CURSOR_INFO shape{update.insert_cursor ? INSERT_CURSOR : OVERWRITE_CURSOR, TRUE};
  if (kind == ScreenUpdate::LAST) shape = CONSOLE_CURSOR_INFO{saved_cursor_.dwSize, TRUE};
  set_cursor_shape(shape);
  if (update.beeps > 0) {
    if (beep_by_bel_) {
      static const wchar_t bells[] = L"\a\a\a\a\a\a\a\a\a\a\a\a\a\a\a\a";
      DWORD written = 0;
      WriteConsoleW(screen_, bells, static_cast<DWORD>(update.beeps), &written, nullptr);
    } else {
      Beep(800, 100);  // the console would print BEL as a glyph: one short tone instead
    }
  }
  return sent;
}

bool Win32Console::write_output(Text bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 0x10000));
    if (!WriteFile(output_, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

bool Win32Console::take_key(Key& key) {
  if (!input_is_console_) return keyboard_take_key(keyboard_, key);
  while (record_next_ < record_count_) {
    if (repeats_left_ > 0) {
      key = repeated_;
      if (--repeats_left_ == 0) ++record_next_;
      return true;
    }
    const INPUT_RECORD& record = records_[record_next_];
    if (record.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
      ConsoleKeyEvent plain{event.bKeyDown != FALSE, event.wVirtualKeyCode, event.dwControlKeyState,
                            static_cast<std::uint16_t>(event.uChar.UnicodeChar)};
      if (key_of_console_event(plain, repeated_)) {
        repeats_left_ = plain.key_down ? std::max<int>(1, event.wRepeatCount) : 1;
        continue;
      }
    }
    ++record_next_;
  }
  return false;
}

ConsoleEvent Win32Console::wait_for_console() {
  HANDLE watched[2] = {static_cast<HANDLE>(control_event_wake()), input_};
  for (;;) {
    ConsoleEvent outside = take_control_event();
    if (outside != ConsoleEvent::NONE) return outside;
    if (take_console_wake()) return ConsoleEvent::WAKE;
    DWORD ready = WaitForMultipleObjects(2, watched, FALSE, INFINITE);
    if (ready == WAIT_OBJECT_0) {
      control_event_woke();
      continue;
    }
    if (ready != WAIT_OBJECT_0 + 1) return ConsoleEvent::INPUT_FAILED;
    DWORD count = 0;
    if (!ReadConsoleInputW(input_, records_, INPUT_RECORDS, &count)) return ConsoleEvent::INPUT_FAILED;
    record_count_ = static_cast<int>(count);
    record_next_ = 0;
    repeats_left_ = 0;
    bool resized = false;
    bool keys = false;
    for (int i = 0; i < record_count_; ++i) {
      if (records_[i].EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
      if (records_[i].EventType == KEY_EVENT) keys = true;
    }
    if (resized) {
      int columns = view_.columns;
      int rows = view_.rows;
      read_window(columns, rows);
      cell_view_resize(view_, columns, rows);
      cursor_at_ = COORD{-1, -1};
    }
    if (keys) return ConsoleEvent::INPUT;
    if (resized) return ConsoleEvent::REDRAW;
  }
}

// Redirected input is read as it comes; a control event cancels a read that
// waits on a pipe.
ConsoleEvent Win32Console::wait_for_stream() {
  for (;;) {
    ConsoleEvent outside = take_control_event();
    if (outside != ConsoleEvent::NONE) return outside;
    if (keyboard_ended(keyboard_)) return keyboard_end_event(keyboard_);
    std::uint8_t* space = nullptr;
    int room = keyboard_room(keyboard_, space);
    if (room == 0) return ConsoleEvent::INPUT;
    DWORD count = 0;
    bool read = ReadFile(input_, space, static_cast<DWORD>(room), &count, nullptr);
    if (read && count > 0) {
      keyboard_added(keyboard_, static_cast<int>(count));
      return ConsoleEvent::INPUT;
    }
    DWORD error = read ? ERROR_SUCCESS : GetLastError();
    if (error == ERROR_OPERATION_ABORTED) continue;
    // A pipe whose writer is gone, or a file at its end, is the end of the
    // input; any other error is a failed read.
    bool failed = error != ERROR_SUCCESS && error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF;
    // Ctrl+C reaches every program of the console: it often ends the one
    // that writes the pipe, and its event comes here on a thread of its own
    // just after the end of the input it caused. The event is given a moment
    // to come, so that the break wins as it does on POSIX.
    WaitForSingleObject(static_cast<HANDLE>(control_event_wake()), BREAK_AFTER_END_MS);
    keyboard_input_ended(keyboard_, failed);
  }
}

ConsoleEvent Win32Console::wait() { return input_is_console_ ? wait_for_console() : wait_for_stream(); }

ConsoleEvent Win32Console::take_outside_event() { return take_control_event(); }

void Win32Console::discard_typeahead() {
  if (input_is_console_) {
    FlushConsoleInputBuffer(input_);
    record_count_ = 0;
    record_next_ = 0;
    repeats_left_ = 0;
  }
  keyboard_clear(keyboard_);
}

void Win32Console::pause(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

void Win32Console::restore() {
  if (screen_ != INVALID_HANDLE_VALUE) set_cursor_shape(CONSOLE_CURSOR_INFO{saved_cursor_.dwSize, TRUE});
  console_input_give_back(input_mode_);
  if (screen_opened_) {
    CloseHandle(screen_);
    screen_opened_ = false;
    screen_ = INVALID_HANDLE_VALUE;
  }
}

}  // namespace

HostConsole& system_console() {
  static Win32Console console;
  return console;
}

}  // namespace dorva

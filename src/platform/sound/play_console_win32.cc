// The playing console on Windows: key events read from the console input
// (Ctrl+C among them, as a key), the console's control events from
// outside_events_win32, and the status line written to the console window.

#include "platform/keys/console_keys.h"
#include "platform/process/outside_events_win32.h"
#include "platform/process/system_win32.h"
#include "platform/sound/play_console.h"
#include "platform/sound/play_keys.h"
#include "platform/sound/sound_output_win32.h"
#include "platform/terminal/terminal_win32.h"

namespace dorva {
namespace {

constexpr int INPUT_RECORDS = 16;

struct Win32PlayConsole {
  HANDLE input;   // standard input
  HANDLE screen;  // where the status line goes: standard output or CONOUT$
  bool screen_opened;
  ConsoleInputMode mode;  // the input's mode at start, while ours is set
  bool keys;
  bool started;
  int last_signal;
};

Win32PlayConsole console;

// A Ctrl+C typed at the keyboard is the break with no signal behind it.
PlayEvent event_of_key(const Key& key) {
  PlayEvent event = play_event_of_key(key);
  if (event == PlayEvent::BREAK) console.last_signal = 0;
  return event;
}

PlayEvent read_keys() {
  INPUT_RECORD records[INPUT_RECORDS];
  DWORD count = 0;
  if (!ReadConsoleInputW(console.input, records, INPUT_RECORDS, &count)) {
    console.keys = false;
    return PlayEvent::NONE;
  }
  for (DWORD i = 0; i < count; ++i) {
    if (records[i].EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& event = records[i].Event.KeyEvent;
    ConsoleKeyEvent plain{event.bKeyDown != FALSE, event.wVirtualKeyCode, event.dwControlKeyState,
                          static_cast<std::uint16_t>(event.uChar.UnicodeChar)};
    Key key{};
    if (!key_of_console_event(plain, key)) continue;
    PlayEvent played = event_of_key(key);
    if (played != PlayEvent::NONE) return played;
  }
  return PlayEvent::NONE;
}

PlayEvent outside_event() {
  ConsoleEvent outside = take_control_event();
  if (outside == ConsoleEvent::BREAK) return PlayEvent::BREAK;
  if (outside == ConsoleEvent::END) return PlayEvent::END;
  return PlayEvent::NONE;
}

}  // namespace

PlayConsole play_console_start() {
  console = Win32PlayConsole{};
  console.input = GetStdHandle(STD_INPUT_HANDLE);
  console.screen = INVALID_HANDLE_VALUE;
  control_events_start();
  DWORD mode = 0;
  if (is_console(console.input, mode)) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (is_console(output, mode)) {
      console.screen = output;
    } else {
      console.screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
      console.screen_opened = console.screen != INVALID_HANDLE_VALUE;
    }
    // Key events one at a time, Ctrl+C among them.
    if (console.screen != INVALID_HANDLE_VALUE &&
        console_input_take(console.mode, console.input, ENABLE_WINDOW_INPUT)) {
      console.keys = true;
    }
  }
  int columns = 80;
  CONSOLE_SCREEN_BUFFER_INFO buffer;
  if (console.keys && GetConsoleScreenBufferInfo(console.screen, &buffer)) {
    columns = buffer.srWindow.Right - buffer.srWindow.Left + 1;
  }
  console.started = true;
  return PlayConsole{console.keys, columns};
}

PlayEvent play_console_wait(int milliseconds, SoundDevice* room) {
  // The control events, the console's input when it gives keys, then the
  // sound device's event.
  HANDLE watched[3] = {static_cast<HANDLE>(control_event_wake()), console.input, nullptr};
  DWORD count = console.keys ? 2 : 1;
  if (room != nullptr) watched[count++] = static_cast<HANDLE>(sound_room_event(*room));
  for (;;) {
    PlayEvent event = outside_event();
    if (event != PlayEvent::NONE) return event;
    DWORD ready = WaitForMultipleObjects(count, watched, FALSE, static_cast<DWORD>(milliseconds));
    if (ready == WAIT_OBJECT_0) {
      control_event_woke();
      continue;
    }
    if (!console.keys || ready != WAIT_OBJECT_0 + 1) return PlayEvent::NONE;
    event = read_keys();
    if (event != PlayEvent::NONE) return event;
    milliseconds = 0;
  }
}

bool play_console_show(const char* bytes, std::size_t length) {
  DWORD written = 0;
  return WriteFile(console.screen, bytes, static_cast<DWORD>(length), &written, nullptr) && written == length;
}

// A console program is never stopped as a job.
void play_console_stop() {}

void play_console_restore() {
  if (!console.started) return;
  console_input_give_back(console.mode);
  if (console.screen_opened) {
    CloseHandle(console.screen);
    console.screen_opened = false;
  }
  console.keys = false;
}

// A break or an end on Windows is a console event, never a signal.
int play_console_signal() { return console.last_signal; }

}  // namespace dorva

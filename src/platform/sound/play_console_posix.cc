// The playing console on a POSIX terminal: raw mode, the settings to
// restore and their restore after a fault from terminal_posix, keys decoded
// by the keyboard code, and the signals taken from the self-pipe of
// outside_events_posix.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/keys/keyboard.h"
#include "platform/process/outside_events_posix.h"
#include "platform/sound/play_console.h"
#include "platform/sound/play_keys.h"
#include "platform/sound/sound_output_posix.h"
#include "platform/terminal/terminal_job.h"
#include "platform/terminal/terminal_posix.h"

namespace dorva {
namespace {

// How long a lone Esc waits for the rest of a sequence.
constexpr int ESCAPE_TIMEOUT_MS = 40;
// The descriptors one wait watches: the self-pipe, the keyboard and the
// sound device's (one or two as a rule).
constexpr int WATCHED = 8;

struct PosixPlayConsole {
  TerminalSession terminal;  // the streams, raw mode and what to restore
  Keyboard keyboard;         // bytes typed, not yet taken as keys
  bool keys;                 // standard input is the keyboard, in raw mode
  bool started;
  bool partial_seen;  // a look found a sequence begun: the next one decides it
  int last_signal;    // the signal behind the last BREAK or END
};

PosixPlayConsole console;

// A Ctrl+C typed at the keyboard is the break with no signal behind it. A
// Ctrl+Z, which raw mode hands over as a byte, goes to the job as the
// terminal's stop, and comes back through the self-pipe as one from outside.
PlayEvent event_of_key(const Key& key) {
  if (key.name == KeyName::CTRL_Z) {
    (void)stop_job_from_keyboard();
    return PlayEvent::NONE;
  }
  PlayEvent event = play_event_of_key(key);
  if (event == PlayEvent::BREAK) console.last_signal = 0;
  return event;
}

PlayEvent next_key() {
  Key key{};
  while (keyboard_take_key(console.keyboard, key)) {
    PlayEvent event = event_of_key(key);
    if (event != PlayEvent::NONE) return event;
  }
  return PlayEvent::NONE;
}

PlayEvent signal_event() {
  drain_signal_wake();
  int ending = take_ending_signal();
  if (ending != 0) {
    console.last_signal = ending;
    return ending == SIGINT ? PlayEvent::BREAK : PlayEvent::END;
  }
  if (take_stop()) return PlayEvent::STOP;
  if (take_continue()) {
    // Stopped by SIGSTOP, which no handler sees: raw mode again.
    terminal_after_stop(console.terminal);
    return PlayEvent::CONTINUED;
  }
  (void)take_resize();
  return PlayEvent::NONE;
}

void read_keys() {
  std::uint8_t* space = nullptr;
  int room = keyboard_room(console.keyboard, space);
  if (room == 0) {
    keyboard_decide_now(console.keyboard);
    return;
  }
  ssize_t count = read(console.terminal.input_fd, space, static_cast<std::size_t>(room));
  if (count > 0) {
    keyboard_added(console.keyboard, static_cast<int>(count));
  } else if (count == 0 || errno != EINTR) {
    console.keys = false;  // the terminal went away: no more keys
  }
}

}  // namespace

PlayConsole play_console_start() {
  console = PosixPlayConsole{};
  terminal_start(console.terminal);
  console.keys = console.terminal.raw && console.terminal.screen_fd >= 0;
  keyboard_init(console.keyboard, KeySource::TERMINAL);
  terminal_arm_crash_restore(console.terminal, nullptr, 0);
  console.started = true;
  return PlayConsole{console.keys, console.terminal.columns};
}

PlayEvent play_console_wait(int milliseconds, SoundDevice* room) {
  for (;;) {
    PlayEvent event = next_key();
    if (event != PlayEvent::NONE) return event;
    bool partial = console.keys && keyboard_partial(console.keyboard);
    int timeout = partial ? std::min(milliseconds, ESCAPE_TIMEOUT_MS) : milliseconds;
    // The self-pipe of the signals, the keyboard when there is one, then
    // the sound device's own descriptors.
    pollfd watched[WATCHED] = {{signal_wake_fd(), POLLIN, 0}, {console.terminal.input_fd, POLLIN, 0}};
    int ours = console.keys ? 2 : 1;
    int sound = room != nullptr ? sound_poll_descriptors(*room, watched + ours, WATCHED - ours) : 0;
    int watched_count = ours + sound;
    int ready = poll(watched, static_cast<nfds_t>(watched_count), timeout);
    if (ready < 0 && errno == EINTR) continue;  // the self-pipe says what came
    if (ready <= 0) {
      if (!partial) return PlayEvent::NONE;
      // A look that finds the start of a sequence leaves it to the next one
      // (a chunk of sound later) to take it as a lone Esc.
      if (timeout == 0 && !console.partial_seen) {
        console.partial_seen = true;
        return PlayEvent::NONE;
      }
      console.partial_seen = false;
      keyboard_decide_now(console.keyboard);
      return next_key();
    }
    if (watched[0].revents & POLLIN) {
      event = signal_event();
      if (event != PlayEvent::NONE) return event;
    }
    bool typed = console.keys && (watched[1].revents & (POLLIN | POLLHUP | POLLERR));
    if (typed) read_keys();
    if (sound > 0 && sound_poll_ready(*room, watched + ours, sound)) return next_key();
    // A key or a signal that made no event yet is taken and looked past;
    // a device that is not ready after all is waited for again.
    if (typed || (watched[0].revents & POLLIN)) milliseconds = 0;
  }
}

bool play_console_show(const char* bytes, std::size_t length) {
  return write_all(console.terminal.screen_fd, bytes, length);
}

void play_console_stop() {
  terminal_before_stop(console.terminal);
  stop_process();
  (void)take_continue();
  terminal_after_stop(console.terminal);
}

void play_console_restore() {
  if (!console.started) return;
  terminal_disarm_crash_restore();
  terminal_restore(console.terminal);
  console.keys = false;
}

int play_console_signal() { return console.last_signal; }

}  // namespace dorva

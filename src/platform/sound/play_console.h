// The console while a text plays: the few keys that steer the sound, the
// signals or console events that end or stop the run, and one status line.
// Keys and the status line exist only when standard input is a terminal (or
// the Windows console) that shows the full screen; with standard input piped
// the sound plays to the end and only the outside events reach the player.
// It uses the platform's terminal, keyboard and signal code, and puts the
// terminal back exactly as it was found on every way out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dorva {

enum class PlayEvent : std::uint8_t {
  NONE,       // the time passed and nothing came
  PAUSE,      // Space: pause, or go on after a pause
  QUIT,       // q or Esc: stop playing
  BREAK,      // Ctrl+C, as a key or from outside
  END,        // the host ends the program (a terminating signal, the window closed)
  STOP,       // the job is asked to stop (Ctrl+Z): silence the sound, then play_console_stop
  CONTINUED,  // the process went on after a stop it had no say in: show the status again
};

struct PlayConsole {
  bool keys;    // keys come from the keyboard and the status line is shown
  int columns;  // the width of the status line's terminal
};

// Sets the console up: raw keys when standard input is such a terminal.
// The signal handlers must be in place (process_start) before this.
PlayConsole play_console_start();

struct SoundDevice;

// Waits up to `milliseconds` (0: only looks) for the next event. With a
// device, the same wait ends too, with NONE, as soon as the device has room
// for a write: one wait for the keys, the outside events and the sound.
PlayEvent play_console_wait(int milliseconds, SoundDevice* room);

// Writes the status line's bytes with one write; false when that failed.
bool play_console_show(const char* bytes, std::size_t length);

// Gives the terminal back, stops the process until it is continued (`fg`),
// then takes the terminal again. Returns at once where jobs do not stop.
void play_console_stop();

// Puts the console back as it was found. Safe to call more than once.
void play_console_restore();

// The signal behind the last BREAK or END, for the exit status; 0 when the
// break was typed as a key, or the event was no signal.
int play_console_signal();

}  // namespace dorva

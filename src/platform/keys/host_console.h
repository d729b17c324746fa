// The console as the host system provides it: where the keys come from, where
// the screen is shown and where standard output goes. It speaks the program's
// own words (keys, the cell grid, a size, what ends the run), never the host's,
// so everything above it is the same on every system. There is one
// implementation per system, and the tests have an in-memory one.
#pragma once

#include <cstdint>

#include "platform/keys/keys.h"
#include "platform/screen/screen.h"
#include "platform/text/fixed_text.h"

namespace dorva {

// What the standard streams were found to be at start.
struct ConsoleAttachment {
  bool input_is_console;     // keys come from the keyboard; else a byte stream, a byte a key
  bool output_is_console;    // standard output is the screen; else a byte stream (the log)
  bool screen_shown;         // standard output is a byte stream, yet the screen is shown
                             // too: the keys come from a terminal that shows it
  bool answers_echoed;       // the keys come from a terminal in line mode, which shows each
                             // answer as it is typed: the answers go by write_echoed_answer
  int columns, rows;         // the screen's size at start (80 x 25 when there is none)
  bool closes_with_program;  // both streams are a console that dorva alone holds (started
                             // from a shortcut or Explorer): its window closes as dorva ends
  bool line_terminal;        // both streams are one dumb terminal, written and read line by line
};

enum class ConsoleEvent : std::uint8_t {
  NONE,          // nothing from outside is waiting (take_outside_event only)
  INPUT,         // keys may be taken
  END_OF_INPUT,  // redirected standard input has ended
  INPUT_FAILED,  // reading standard input failed (a directory, an I/O error): no end of input
  REDRAW,        // the screen was resized, or the program continued after a stop
  WAKE,          // another thread asked for a look at the screen (wake_console): nothing changed
  BREAK,         // the break came from outside the editor (Ctrl+C as a signal or console event)
  END,           // the host ends the program (terminate, hang-up, the window closed)
};

// Whether a screen update is one of the run's updates or its last, which also
// gives back what the console had at start.
enum class ScreenUpdate { ONGOING, LAST };

struct HostConsole {
  virtual ~HostConsole() = default;

  virtual ConsoleAttachment attachment() const = 0;

  // The window's size now: the size at start until a resize (REDRAW) changes it.
  virtual void window_size(int& columns, int& rows) const {
    ConsoleAttachment attached = attachment();
    columns = attached.columns;
    rows = attached.rows;
  }

  // Shows what changed on the screen since the last call, as one update; the
  // last update also gives back what the console had at start (the cursor
  // shape). False when the screen could not be written.
  virtual bool present(Screen& screen, ScreenUpdate update) = 0;

  // Standard output when it is not the console: every byte, or false.
  virtual bool write_output(Text bytes) = 0;

  // An answer and its line break for standard output when the terminal has
  // echoed them (answers_echoed): a log file beside the terminal gets them,
  // the terminal itself nothing more. False when the write failed.
  virtual bool write_echoed_answer(Text) { return true; }

  // For the closing key prompt: a terminal that reads line by line hands
  // over each key from now on as it is pressed, without echoing it.
  virtual void read_single_keys() {}

  // The next complete key already received, without waiting.
  virtual bool take_key(Key& key) = 0;

  // Waits until a key may be taken, input ends, or something comes from outside.
  virtual ConsoleEvent wait() = 0;

  // A BREAK or END from outside that no wait has reported yet, or NONE.
  virtual ConsoleEvent take_outside_event() = 0;

  // Throws away what was typed ahead (the keyboard only).
  virtual void discard_typeahead() = 0;

  virtual void pause(int milliseconds) = 0;

  // Puts the console back exactly as it was found. Safe to call more than once.
  virtual void restore() = 0;
};

// The console of the system dorva runs on, set up on the first call.
HostConsole& system_console();

}  // namespace dorva

// The console: printed items under the placement rule, the number item, and
// the answer dialogue (prompt, editing, reading by the text or number rule).
// Output goes to the screen, or to standard output when that is redirected,
// or to both when the keyboard's terminal shows the screen beside it.
#pragma once

#include <cstdint>

#include "platform/keys/host_console.h"
#include "platform/screen/screen.h"
#include "services/answer_editor.h"
#include "services/text.h"

namespace dorva {

inline constexpr int STREAM_BUFFER_SIZE = 4096;

// Redirected standard output: code page 437 bytes, CR LF line breaks.
struct OutputStream {
  bool redirected;  // standard output is not the screen: printed items go here
  int column;       // placement column counted on the stream
  bool failed;      // a write failed (closed pipe, full device); the rest is dropped
  int fill;
  char buffer[STREAM_BUFFER_SIZE];
};

struct Console {
  HostConsole* host;           // keys, the screen's terminal and standard output
  ConsoleAttachment attached;  // what the standard streams were found to be
  Screen screen;               // the emulated text screen
  OutputStream stream;         // redirected standard output
  AnswerEditor editor;         // the answer being typed
  bool raw_after_cr;           // raw writes: a LF right after CR is the same line break
};

// Start-up: sets the console up for the standard streams that `host` found.
void console_start(Console& console, HostConsole& host);

// Sends what changed on the screen and what waits in the stream buffer.
void console_flush(Console& console);

// Flushes, then puts the terminal back as it was found.
void console_release(Console& console);

void print_text(Console& console, Text text);
void print_line(Console& console, Text text);
void print_number_line(Console& console, std::int16_t value);
void clear_screen(Console& console);

// How an answer, or the wait for a key, ended. Only ENTERED lets the run go
// on; for the others the caller ends the run (run_steps.h does so).
enum class AnswerEnd : std::uint8_t {
  ENTERED,             // Enter on an answer the rule accepted; a key pressed
  BREAK,               // the break keys, or the break from outside: the answer
                       // so far and "*Interruzione*" are shown
  END_OF_INPUT,        // standard input ended before the answer did
  INPUT_FAILED,        // standard input could not be read
  ENDED_FROM_OUTSIDE,  // the host ended the program (a signal, the window closed)
};

struct LineAnswer {
  AnswerEnd end;
  Answer answer;  // with ENTERED: the answer as the text rule reads it
};

struct NumberAnswer {
  AnswerEnd end;
  std::int16_t value;  // with ENTERED: the number as the number rule reads it
};

// The answer dialogue: the prompt, the answer edited, then read by the text
// rule (ask_line) or the number rule (ask_integer); an answer the rule refuses
// is asked again after "Ricominciare da capo".
LineAnswer ask_line(Console& console, Text prompt);
NumberAnswer ask_integer(Console& console, Text prompt);

// Writes bytes straight to standard output (the screen unless redirected),
// without the placement rule; a CR LF pair is one line break on the screen.
void console_write_raw(Console& console, Text bytes);

// The number item: sign byte (blank or minus), digits, one trailing blank.
FixedText<8> number_item(std::int16_t value);

// The closing key prompt's wait: a short pause, type-ahead discarded, one
// key (ENTERED), or the end from outside. With `pressed`, the key is kept
// there (left as it was when the wait ends otherwise: end of input, a break
// from outside).
AnswerEnd wait_for_key_press(Console& console, Key* pressed = nullptr);

}  // namespace dorva

// The console: printed items under the placement rule, the number item, and
// the answer dialogue (prompt, editing, reading by the text or number rule).
// Output goes to the screen, or to standard output when that is redirected,
// or to both when the keyboard's terminal shows the screen beside it.
#pragma once

#include <cstdint>

#include "platform/host_console.h"
#include "platform/screen.h"
#include "services/answer_editor.h"
#include "services/text.h"

namespace dorva {

struct Run;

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
  HostConsole* host;         // keys, the screen's terminal and standard output
  ConsoleAttachment attached;  // what the standard streams were found to be
  Screen screen;             // the emulated text screen
  OutputStream stream;       // redirected standard output
  AnswerEditor editor;       // the answer being typed
  bool raw_after_cr;         // raw writes: a LF right after CR is the same line break
};

// Start-up: sets the console up for the standard streams that `host` found.
void console_start(Console& console, HostConsole& host);

// Sends what changed on the screen and what waits in the stream buffer.
void console_flush(Console& console);

// Flushes, then puts the terminal back as it was found.
void console_release(Console& console);

void print_text(Run& run, Text text);
void print_line(Run& run, Text text);
void print_number_line(Run& run, std::int16_t value);
void clear_screen(Run& run);
Answer ask_line(Run& run, Text prompt);
std::int16_t ask_integer(Run& run, Text prompt);

// Writes bytes straight to standard output (the screen unless redirected),
// without the placement rule; a CR LF pair is one line break on the screen.
void console_write_raw(Run& run, Text bytes);

// The number item: sign byte (blank or minus), digits, one trailing blank.
FixedText<8> number_item(std::int16_t value);

// The closing key prompt's wait: a short pause, type-ahead discarded, one key.
void wait_for_key_press(Run& run);

}  // namespace dorva

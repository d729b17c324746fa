#include "services/console.h"

#include "services/answer_view.h"
#include "services/number_rule.h"
#include "services/program_end.h"
#include "services/run.h"
#include "services/text_rule.h"

namespace dorva {
namespace {

constexpr Text RETRY_MESSAGE = "Ricominciare da capo";
constexpr Text TYPE_MISMATCH_MESSAGE = "Mancata corrispondenza dei tipi";
constexpr Text INTERRUPTED_MESSAGE = "*Interruzione*";

// ---- redirected standard output ----

void stream_flush(Console& console) {
  OutputStream& stream = console.stream;
  if (stream.redirected && stream.fill > 0 && !stream.failed &&
      !console.host->write_output(Text(stream.buffer, static_cast<std::size_t>(stream.fill)))) {
    stream.failed = true;
  }
  stream.fill = 0;
}

void stream_put(Console& console, Text bytes) {
  OutputStream& stream = console.stream;
  for (char byte : bytes) {
    if (stream.fill >= STREAM_BUFFER_SIZE) stream_flush(console);
    stream.buffer[stream.fill] = byte;
    ++stream.fill;
  }
}

void stream_line_break(Console& console) {
  stream_put(console, "\r\n");
  console.stream.column = 1;
}

bool redirected(const Run& run) { return run.console.stream.redirected; }

// Printed items go to the screen unless standard output is redirected; to
// both when the screen is shown beside the redirected output.
bool on_screen(const Run& run) { return !redirected(run) || run.console.attached.screen_shown; }

// ---- items and line breaks ----

void screen_write(Screen& screen, Text bytes) {
  for (char byte : bytes) screen_write_byte(screen, static_cast<std::uint8_t>(byte));
}

// The placement rule: an item that does not fit in the room left on the row
// starts on a new row, unless it already starts in column 1.
void write_item(Run& run, Text item) {
  Console& console = run.console;
  int length = static_cast<int>(item.size());
  if (redirected(run)) {
    OutputStream& stream = console.stream;
    if (length > console.screen.columns + 1 - stream.column && stream.column != 1) stream_line_break(console);
    stream_put(console, item);
    stream.column += length;
  }
  if (!on_screen(run)) return;
  Screen& screen = console.screen;
  if (length > screen.columns + 1 - screen.column && screen.column != 1) screen_line_break(screen);
  screen_write(screen, item);
}

void write_line_break(Run& run) {
  if (redirected(run)) stream_line_break(run.console);
  if (on_screen(run)) screen_line_break(run.console.screen);
}

// ---- the answer on the screen ----

AnswerView start_answer_view(Run& run) {
  Console& console = run.console;
  return answer_view_at_cursor(console.screen, !redirected(run) || console.attached.input_is_console);
}

// ---- ending during an answer ----

void finish_line(Run& run, const AnswerView& view) {
  Console& console = run.console;
  if (view.shown) {
    // Enter: column 1 of the row below the cursor's; after a last byte in
    // the last column that is the row right below the answer.
    Screen& screen = console.screen;
    answer_cursor_to(view, screen, console.editor.position, console.editor.answer.length);
    screen.insert_cursor = false;
    screen_line_break(screen);
  }
  if (redirected(run) && console.attached.answers_echoed) {
    console.stream.column = 1;  // the terminal showed the answer and its line break
  } else if (redirected(run)) {
    stream_put(console, console.editor.answer.text());
    stream_line_break(console);
  }
}

[[noreturn]] void interrupt(Run& run, const AnswerView& view) {
  Console& console = run.console;
  const Answer& answer = console.editor.answer;
  if (redirected(run)) {
    stream_put(console, answer.text());
    stream_put(console, INTERRUPTED_MESSAGE);
  }
  if (view.shown) {
    // The cursor goes to the end of the answer; past the end of a full row,
    // the message starts on the next one.
    Screen& screen = console.screen;
    answer_cursor_to(view, screen, answer.length, answer.length);
    screen.insert_cursor = false;
    screen_write(screen, INTERRUPTED_MESSAGE);
  }
  end_abnormally(run, EXIT_INTERRUPTED);
}

// ---- one dialogue ----

void write_prompt(Run& run, Text prompt) {
  if (redirected(run)) {
    stream_put(run.console, prompt);
    run.console.stream.column += static_cast<int>(prompt.size());
  }
  if (on_screen(run)) screen_write(run.console.screen, prompt);
}

// Returns true when the key ended the answer.
bool handle_key(Run& run, AnswerView& view, Key key) {
  Console& console = run.console;
  switch (apply_key(console.editor, key)) {
    case EditResult::ENTER: return true;
    case EditResult::BREAK: interrupt(run, view);
    case EditResult::BEEP: screen_beep(console.screen); break;
    case EditResult::TOGGLE_KEY_LINE:
      console.screen.key_line = !console.screen.key_line;
      screen_draw_key_line(console.screen);
      break;
    case EditResult::CONTINUE: break;
  }
  if (view.shown) draw_answer(view, console.screen, console.editor);
  return false;
}

void edit_answer(Run& run, Text prompt) {
  Console& console = run.console;
  write_prompt(run, prompt);
  editor_start(console.editor);
  AnswerView view = start_answer_view(run);
  if (view.shown) draw_answer(view, console.screen, console.editor);
  for (;;) {
    Key key{};
    while (console.host->take_key(key)) {
      if (handle_key(run, view, key)) {
        finish_line(run, view);
        return;
      }
    }
    console_flush(console);
    switch (console.host->wait()) {
      case ConsoleEvent::BREAK: interrupt(run, view);
      case ConsoleEvent::END: end_from_outside(run);
      case ConsoleEvent::END_OF_INPUT: report_run_time_error(run, ERROR_INPUT_PAST_END, ErrorSite::READ_ANSWER);
      case ConsoleEvent::INPUT_FAILED: report_run_time_error(run, ERROR_DEVICE_IO, ErrorSite::READ_ANSWER);
      case ConsoleEvent::INPUT:
      case ConsoleEvent::REDRAW:
      case ConsoleEvent::NONE: break;
    }
  }
}

void ask_again(Run& run, Text message) {
  write_line_break(run);
  if (!message.empty()) print_line(run, message);
  print_line(run, RETRY_MESSAGE);
}

}  // namespace

void console_start(Console& console, HostConsole& host) {
  console.host = &host;
  console.attached = host.attachment();
  screen_init(console.screen, console.attached.columns, console.attached.rows);
  console.stream.redirected = !console.attached.output_is_console;
  console.stream.column = 1;
  console.stream.failed = false;
  console.stream.fill = 0;
  console.raw_after_cr = false;
  editor_start(console.editor);
}

// A screen that cannot be written is not an error of the run: the dialogue
// goes on (its answers and the file do not depend on it), so the result of
// present() is dropped here. A failing standard output is kept in the stream.
void console_flush(Console& console) {
  stream_flush(console);
  (void)console.host->present(console.screen, false);
}

// The last screen update also gives back the terminal's cursor shape, so the
// end costs one write.
void console_release(Console& console) {
  stream_flush(console);
  (void)console.host->present(console.screen, true);
  console.host->restore();
}

void print_text(Run& run, Text text) { write_item(run, text); }

void print_line(Run& run, Text text) {
  write_item(run, text);
  write_line_break(run);
}

void print_number_line(Run& run, std::int16_t value) {
  FixedText<8> item = number_item(value);
  print_line(run, item.text());
}

void clear_screen(Run& run) { screen_clear(run.console.screen); }

Answer ask_line(Run& run, Text prompt) {
  for (;;) {
    edit_answer(run, prompt);
    TextRuleResult read = read_text_rule(run.console.editor.answer.text());
    if (read.ok) {
      Answer result;
      result.assign(read.value);
      return result;
    }
    ask_again(run, "");
  }
}

std::int16_t ask_integer(Run& run, Text prompt) {
  for (;;) {
    edit_answer(run, prompt);
    NumberRuleResult read = read_number_rule(run.console.editor.answer.text());
    switch (read.status) {
      case NumberRuleStatus::OK: return read.value;
      case NumberRuleStatus::RETRY: ask_again(run, ""); break;
      case NumberRuleStatus::OVERFLOW: ask_again(run, error_message(ERROR_OVERFLOW)); break;
      case NumberRuleStatus::TYPE_MISMATCH: ask_again(run, TYPE_MISMATCH_MESSAGE); break;
    }
  }
}

void console_write_raw(Run& run, Text bytes) {
  Console& console = run.console;
  if (redirected(run)) {
    stream_put(console, bytes);
    for (char byte : bytes) console.stream.column = byte == '\r' || byte == '\n' ? 1 : console.stream.column + 1;
  }
  if (!on_screen(run)) return;
  for (char byte : bytes) {
    bool pair_end = byte == '\n' && console.raw_after_cr;
    console.raw_after_cr = byte == '\r';
    if (!pair_end) screen_write_byte(console.screen, static_cast<std::uint8_t>(byte));
  }
}

FixedText<8> number_item(std::int16_t value) {
  FixedText<8> item;
  item.append(value < 0 ? '-' : ' ');
  int magnitude = value < 0 ? -static_cast<int>(value) : value;
  char digits[10];
  int count = write_decimal(digits, static_cast<unsigned>(magnitude));
  for (int i = 0; i < count; ++i) item.append(digits[i]);
  item.append(' ');
  return item;
}

void wait_for_key_press(Run& run) {
  Console& console = run.console;
  HostConsole& host = *console.host;
  console_flush(console);
  host.pause(300);
  host.discard_typeahead();
  for (bool waiting = true; waiting;) {
    switch (host.wait()) {
      case ConsoleEvent::REDRAW: console_flush(console); break;
      case ConsoleEvent::END: end_from_outside(run);
      case ConsoleEvent::NONE: break;
      case ConsoleEvent::INPUT:
      case ConsoleEvent::END_OF_INPUT:
      case ConsoleEvent::INPUT_FAILED:
      case ConsoleEvent::BREAK: waiting = false; break;
    }
  }
  host.discard_typeahead();
}

}  // namespace dorva

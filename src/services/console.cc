#include "services/console.h"

#include "services/answer_view.h"
#include "services/number_rule.h"
#include "services/run_time_error.h"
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

bool redirected(const Console& console) { return console.stream.redirected; }

// Printed items go to the screen unless standard output is redirected; to
// both when the screen is shown beside the redirected output.
bool on_screen(const Console& console) { return !redirected(console) || console.attached.screen_shown; }

// ---- items and line breaks ----

void screen_write(Screen& screen, Text bytes) {
  for (char byte : bytes) screen_write_byte(screen, static_cast<std::uint8_t>(byte));
}

// The placement rule: an item that does not fit in the room left on the row
// starts on a new row, unless it already starts in column 1.
void write_item(Console& console, Text item) {
  int length = static_cast<int>(item.size());
  if (redirected(console)) {
    OutputStream& stream = console.stream;
    if (length > console.screen.columns + 1 - stream.column && stream.column != 1) stream_line_break(console);
    stream_put(console, item);
    stream.column += length;
  }
  if (!on_screen(console)) return;
  Screen& screen = console.screen;
  if (length > screen.columns + 1 - screen.column && screen.column != 1) screen_line_break(screen);
  screen_write(screen, item);
}

void write_line_break(Console& console) {
  if (redirected(console)) stream_line_break(console);
  if (on_screen(console)) screen_line_break(console.screen);
}

// ---- the answer on the screen ----

AnswerView start_answer_view(Console& console) {
  return answer_view_at_cursor(console.screen, !redirected(console) || console.attached.input_is_console);
}

// ---- ending during an answer ----

void finish_line(Console& console, const AnswerView& view) {
  if (view.shown) {
    // Enter: column 1 of the row below the cursor's; after a last byte in
    // the last column that is the row right below the answer.
    Screen& screen = console.screen;
    answer_cursor_to(view, screen, console.editor.position, console.editor.answer.length);
    screen.insert_cursor = false;
    screen_line_break(screen);
  }
  if (redirected(console) && console.attached.answers_echoed) {
    // The terminal showed the answer and its line break; a log beside it
    // gets them as piped answers would give them.
    stream_flush(console);
    OutputStream& stream = console.stream;
    if (!stream.failed && (!console.host->write_echoed_answer(console.editor.answer.text()) ||
                           !console.host->write_echoed_answer("\r\n"))) {
      stream.failed = true;
    }
    stream.column = 1;
  } else if (redirected(console)) {
    stream_put(console, console.editor.answer.text());
    stream_line_break(console);
  }
}

// The break during an answer: the answer so far and the message, on the
// stream and the screen.
void show_interrupt(Console& console, const AnswerView& view) {
  const Answer& answer = console.editor.answer;
  if (redirected(console)) {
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
}

// ---- one dialogue ----

void write_prompt(Console& console, Text prompt) {
  if (redirected(console)) {
    stream_put(console, prompt);
    console.stream.column += static_cast<int>(prompt.size());
  }
  if (on_screen(console)) screen_write(console.screen, prompt);
}

// The key's effect on the answer; ENTERED or BREAK when the key ended it,
// with the break already shown.
enum class KeyEffect : std::uint8_t { GO_ON, ENTERED, BREAK };

KeyEffect handle_key(Console& console, AnswerView& view, Key key) {
  switch (apply_key(console.editor, key)) {
    case EditResult::ENTER: return KeyEffect::ENTERED;
    case EditResult::BREAK: show_interrupt(console, view); return KeyEffect::BREAK;
    case EditResult::BEEP: screen_beep(console.screen); break;
    case EditResult::TOGGLE_KEY_LINE:
      console.screen.key_line = !console.screen.key_line;
      screen_draw_key_line(console.screen);
      break;
    case EditResult::CONTINUE: break;
  }
  if (view.shown) draw_answer(view, console.screen, console.editor);
  return KeyEffect::GO_ON;
}

AnswerEnd edit_answer(Console& console, Text prompt) {
  write_prompt(console, prompt);
  editor_start(console.editor);
  AnswerView view = start_answer_view(console);
  if (view.shown) draw_answer(view, console.screen, console.editor);
  for (;;) {
    Key key{};
    while (console.host->take_key(key)) {
      switch (handle_key(console, view, key)) {
        case KeyEffect::ENTERED: finish_line(console, view); return AnswerEnd::ENTERED;
        case KeyEffect::BREAK: return AnswerEnd::BREAK;
        case KeyEffect::GO_ON: break;
      }
    }
    console_flush(console);
    switch (console.host->wait()) {
      case ConsoleEvent::BREAK: show_interrupt(console, view); return AnswerEnd::BREAK;
      case ConsoleEvent::END: return AnswerEnd::ENDED_FROM_OUTSIDE;
      case ConsoleEvent::END_OF_INPUT: return AnswerEnd::END_OF_INPUT;
      case ConsoleEvent::INPUT_FAILED: return AnswerEnd::INPUT_FAILED;
      case ConsoleEvent::INPUT:
      case ConsoleEvent::REDRAW:
      case ConsoleEvent::WAKE:
      case ConsoleEvent::NONE: break;
    }
  }
}

void ask_again(Console& console, Text message) {
  write_line_break(console);
  if (!message.empty()) print_line(console, message);
  print_line(console, RETRY_MESSAGE);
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
  (void)console.host->present(console.screen, ScreenUpdate::ONGOING);
}

// The last screen update also gives back the terminal's cursor shape, so the
// end costs one write.
void console_release(Console& console) {
  stream_flush(console);
  (void)console.host->present(console.screen, ScreenUpdate::LAST);
  console.host->restore();
}

void print_text(Console& console, Text text) { write_item(console, text); }

void print_line(Console& console, Text text) {
  write_item(console, text);
  write_line_break(console);
}

void print_number_line(Console& console, std::int16_t value) {
  FixedText<8> item = number_item(value);
  print_line(console, item.text());
}

void clear_screen(Console& console) { screen_clear(console.screen); }

LineAnswer ask_line(Console& console, Text prompt) {
  LineAnswer result{};
  for (;;) {
    result.end = edit_answer(console, prompt);
    if (result.end != AnswerEnd::ENTERED) return result;
    TextRuleResult read = read_text_rule(console.editor.answer.text());
    if (read.ok) {
      result.answer.assign(read.value);
      return result;
    }
    ask_again(console, "");
  }
}

NumberAnswer ask_integer(Console& console, Text prompt) {
  NumberAnswer result{};
  for (;;) {
    result.end = edit_answer(console, prompt);
    if (result.end != AnswerEnd::ENTERED) return result;
    NumberRuleResult read = read_number_rule(console.editor.answer.text());
    switch (read.status) {
      case NumberRuleStatus::OK: result.value = read.value; return result;
      case NumberRuleStatus::RETRY: ask_again(console, ""); break;
      case NumberRuleStatus::OVERFLOW: ask_again(console, error_message(ERROR_OVERFLOW)); break;
      case NumberRuleStatus::TYPE_MISMATCH: ask_again(console, TYPE_MISMATCH_MESSAGE); break;
    }
  }
}

void console_write_raw(Console& console, Text bytes) {
  if (redirected(console)) {
    stream_put(console, bytes);
    for (char byte : bytes) console.stream.column = byte == '\r' || byte == '\n' ? 1 : console.stream.column + 1;
  }
  if (!on_screen(console)) return;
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

AnswerEnd wait_for_key_press(Console& console, Key* pressed) {
  HostConsole& host = *console.host;
  console_flush(console);
  host.read_single_keys();
  host.pause(300);
  host.discard_typeahead();
  for (bool waiting = true; waiting;) {
    switch (host.wait()) {
      case ConsoleEvent::REDRAW: console_flush(console); break;
      case ConsoleEvent::END: return AnswerEnd::ENDED_FROM_OUTSIDE;
      case ConsoleEvent::WAKE:
      case ConsoleEvent::NONE: break;
      case ConsoleEvent::INPUT:
        // A key that is still arriving (an escape sequence) is waited for.
        if (pressed != nullptr && !host.take_key(*pressed)) break;
        waiting = false;
        break;
      case ConsoleEvent::END_OF_INPUT:
      case ConsoleEvent::INPUT_FAILED:
      case ConsoleEvent::BREAK: waiting = false; break;
    }
  }
  host.discard_typeahead();
  return AnswerEnd::ENTERED;
}

}  // namespace dorva

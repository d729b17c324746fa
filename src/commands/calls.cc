/*
 * Runs a drill of callsigns whose speed follows the copies: each call is drawn from a seeded
 * generator, sent as Morse and compared with what comes back, and the result sets the speed of the
 * next. calls_command reads the options, prepares the one shared CallsState and picks a loop,
 * piped_drill for piped input or screen_drill for a terminal. Both loops go round the same way:
 * next_call fills the record at totals.calls and readies the stream, the copy is stored in that
 * record, and judge_call then updates the totals and the speed. A drill that is done, or whose
 * input ended after at least one judged call, prints its sheet and then keeps its history line; a
 * break or a failed sound does neither.
 */
#include "commands/calls.h"

#include <csignal>
#include <cstdio>
#include <cstring>

#include "commands/command_screen.h"
#include "commands/copy_screen.h"
#include "commands/copy_sound.h"
#include "commands/error_line.h"
#include "commands/exit_status.h"
#include "commands/mark_output.h"
#include "commands/play_live.h"
#include "commands/play_options.h"
#include "generation/call_signs.h"
#include "marking/call_drill.h"
#include "marking/history_line.h"
#include "marking/practice_text.h"
#include "marking/text_out.h"
#include "morse/morse_stream.h"
#include "morse/text_check.h"
#include "platform/keys/host_console.h"
#include "platform/process/process.h"
#include "platform/process/stop_signals.h"
#include "platform/terminal/sheet_output.h"
#include "platform/terminal/terminal_job.h"
#include "platform/text/cp437.h"
#include "platform/text/language.h"
#include "platform/text/utf8.h"
#include "services/answer_editor.h"
#include "services/seeded_random.h"

namespace dorva {
namespace {

// Only marked for translation here; calls_command looks the text up with tr when it prints it. The
// ranges and defaults are written out by hand, so a change to DEFAULT_CALLS or MOST_CALLS must be
// made here too.
constexpr const char* USAGE = tr_noop(
    "Usage: dorva calls [--wpm N] [--count N] [--seed N] [--tone HZ] [--volume DB]\n"
    "                   [--no-history]\n"
    "A drill of callsigns: each call is sent as Morse code, and you type it and\n"
    "Enter. A right copy raises the speed by 2 words per minute, a wrong one\n"
    "lowers it by 2. At the end the score is shown and kept in the history.\n"
    "Esc clears the call being typed, Ctrl+C leaves with nothing kept. With\n"
    "standard input piped, each call is sent to its end and one line of\n"
    "standard input is its copy.\n"
    "\n"
    "  --wpm N          the speed of the first call, 5 to 60 (20)\n"
    "  --count N        the calls of the drill, 1 to 500 (50)\n"
    "  --seed N         the seed of the calls: the same seed, the same calls\n"
    "  --tone HZ        tone in Hz, 300 to 1500 (600)\n"
    "  --volume DB      the tone's peak in dB below full scale, 0 to 60 (6)\n"
    "  --no-history     add no line to the history\n"
    "\n"
    "Exit status: 0 done, 2 trouble, 69 no sound, 130 break key.\n");

constexpr int DEFAULT_CALLS = 50;
// Limits --count and also sizes the records and the sheet's buffer, which is why an index below
// the count fits the array.
constexpr int MOST_CALLS = 500;
constexpr int COPY_BYTES = 64;  // a copy as kept, UTF-8

enum CallsOptionId { CALLS_COUNT = 100, CALLS_SEED };

constexpr OptionEntry CALLS_OPTIONS[] = {WPM_OPTION,
                                         TONE_OPTION,
                                         VOLUME_OPTION,
                                         {"--count", OptionValue::REQUIRED, CALLS_COUNT},
                                         {"--seed", OptionValue::REQUIRED, CALLS_SEED},
                                         NO_HISTORY_OPTION};

// Being both a SoundOptions and a MarkOptions lets the shared option readers fill their own part
// of it.
struct CallsArguments : SoundOptions, MarkOptions {
  unsigned count = DEFAULT_CALLS;
  // Needed beside the seed because 0 is a seed the user may give.
  bool seeded = false;
  unsigned seed = 0;
};

// The drill's own options are tried first. Any other item goes to the sound reader and, unless
// refused there, to the mark reader as well, so an option is accepted only when neither refuses
// it.
bool take_argument(const OptionItem& item, CallsArguments& out, Refusal& why) {
  if (item.kind == OptionItemKind::OPERAND) {
    say_refusal(why, tr("unexpected argument '%s'"), item.value);
    return false;
  }
  if (item.option == CALLS_COUNT) return read_number_value(item, 1, MOST_CALLS, out.count, why);
  if (item.option == CALLS_SEED) {
    out.seeded = true;
    // The top of the range is the largest 32-bit value, so a seed printed by the sheet can be
    // typed back.
    return read_number_value(item, 0, 4294967295U, out.seed, why);
  }
  return take_sound_option(item, out, why) != SoundOptionTaken::REFUSED &&
         take_mark_option(item, out, why) != MarkOptionTaken::REFUSED;
}

// 0 when read; -1 after --help; else the status.
int read_arguments(int argc, const char* const* argv, CallsArguments& out) {
  // Sets only the sound part and must come before the reading, or the defaults would overwrite
  // what the user gave.
  static_cast<SoundOptions&>(out) = default_sound_options();
  Refusal why{};
  auto take = [&out](const OptionItem& item, Refusal& refusal) { return take_argument(item, out, refusal); };
  // Any status but 0 is passed on as it is, the -1 of --help included, so the final check of the
  // sound options runs only on a command line read to its end.
  if (int status = arguments_status("calls", read_command_line(argc, argv, CALLS_OPTIONS, why, take), why)) {
    return status;
  }
  if (!finish_sound_options(out, why)) return refuse_line("calls", why.text);
  return 0;
}

// One call of the drill as it went.
struct CallRecord {
  CallSign call;
  // Empty when nothing usable was typed; the screen and the sheet then show "-".
  char copy[COPY_BYTES];  // as typed, valid UTF-8
  // Stored per call because the state's speed has already moved on by the time the sheet is
  // written.
  unsigned wpm;           // sent at
  CallErrors errors;
};

struct CallsState {
  SeededRandom random;
  unsigned wpm;  // of the next call
  DrillTotals totals;
  CallRecord records[MOST_CALLS];
  // Refers to the characters inside the call's record and holds no copy of them, so that record
  // must stay unchanged while the call is sent.
  MemoryText text;  // the call being sent
  MorseStream stream;
  CopySound sound;
  Screen screen;
  AnswerEditor editor;
  CopyMark no_signs;  // a drill's history line keeps no characters
  // Allows 96 bytes a row for the longest drill and 2048 for the totals: 500 * 96 + 2048 = 50048
  // bytes.
  char output[MOST_CALLS * 96 + 2048];
};

// Made at the first use: no other command builds it.
CallsState& calls_state() {
  // Static storage keeps the records and the sheet's buffer, tens of thousands of bytes, off the
  // stack.
  static CallsState state;
  return state;
}

// The next call drawn and its sound made ready, at the drill's speed.
CallRecord& next_call(CallsState& state, const CallsArguments& arguments) {
  // The slot is the number of calls judged so far. A call drawn but never judged therefore stays
  // outside the records that the sheet prints.
  CallRecord& record = state.records[state.totals.calls];
  write_call(state.random, DEFAULT_CALL_RULES, record.call);
  record.copy[0] = '\0';
  record.wpm = state.wpm;
  state.text = MemoryText{reinterpret_cast<const std::uint8_t*>(record.call.text),
                          static_cast<std::size_t>(record.call.length), 0};
  MorseTiming timing = morse_timing(SAMPLE_RATE, state.wpm, state.wpm);
  // A first pass over the text, for the sample and group counts that the stream is started with.
  TextCheck check = check_text(memory_input(state.text), timing, EncodingChoice::utf8);
  // Back to the start after the check has read the text through, or the stream would begin at its
  // end.
  state.text.at = 0;
  MorseSound sound{SAMPLE_RATE, state.wpm, state.wpm, arguments.tone_hz, arguments.volume_db};
  morse_stream_start(state.stream, memory_input(state.text), TextEncoding::utf8, sound, check.samples, check.groups);
  return record;
}

// The copy judged: the totals and the speed of the next call follow it.
void judge_call(CallsState& state, CallRecord& record) {
  // The errors go into the record first because the next line judges the speed by them. By the
  // usage text, a call sent at 20 and copied right makes the next one 22, a wrong copy 18.
  record.errors = add_drill_call(state.totals, record.wpm, std::string_view(record.call.text), record.copy);
  state.wpm = next_drill_wpm(state.wpm, record.errors.errors() == 0);
}

// Keeps `length` bytes of UTF-8 as a copy: a character that is not whole
// UTF-8, or a control character, is left out.
void keep_copy(CallRecord& record, const std::uint8_t* bytes, std::size_t length) {
  // One byte is held back for the closing zero.
  TextOut out{record.copy, sizeof record.copy - 1};
  std::size_t at = 0;
  while (at < length) {
    std::size_t left = length - at;
    Utf8Read read = utf8_read(bytes + at, left > 4 ? 4 : static_cast<int>(left));
    // Bytes that do not begin a whole character are passed over one at a time, so reading picks up
    // again at the next good one.
    if (read.length == 0) {
      ++at;
      continue;
    }
    // This also drops the newline that fgets leaves on a piped line. The capacity is 63 and the
    // sum must stay below it, so at most 62 bytes are kept: after 61, a two-byte character is left
    // out, but a one-byte character after it still goes in.
    if (read.code_point >= 0x20 && read.code_point != 0x7F &&
        out.length + static_cast<std::size_t>(read.length) < out.capacity) {
      put(out, std::string_view(reinterpret_cast<const char*>(bytes + at), static_cast<std::size_t>(read.length)));
    }
    at += static_cast<std::size_t>(read.length);
  }
  record.copy[out.length] = '\0';
}

// DONE and INPUT_ENDED lead on to the score; the other three become an exit status and the calls
// judged so far are dropped.
enum class DrillEnd { DONE, INPUT_ENDED, NO_SOUND, BREAK, TROUBLE };

// ---- Standard input piped: each call sent to its end, then its line read.

DrillEnd piped_drill(CallsState& state, const CallsArguments& arguments) {
  for (unsigned i = 0; i < arguments.count; ++i) {
    CallRecord& record = next_call(state, arguments);
    SampleSource source = morse_sample_source(state.stream);
    LivePlayResult result = play_live(source, "calls");
    if (result.end == LivePlayEnd::interrupted)
      end_by_signal(result.signal_number != 0 ? result.signal_number : SIGINT);
    if (result.end == LivePlayEnd::no_sound) {
      // Flushed first so that anything already written to standard output comes before the
      // message.
      std::fflush(stdout);
      std::fprintf(stderr, "%s\n", result.message);
      return DrillEnd::NO_SOUND;
    }
    // A break while the copy is awaited ends the drill at once.
    piped_read_start();
    char line[1024];
    bool read = std::fgets(line, sizeof line, stdin) != nullptr;
    piped_read_end();
    std::size_t length = read ? std::strlen(line) : 0;
    // The rest of a line too long for a copy is passed over.
    if (length > 0 && line[length - 1] != '\n') {
      // fgets takes at most 1023 bytes, and the remainder would otherwise be read as the copy of
      // the next call. A last line without a newline also comes here and meets the end of input at
      // once.
      int c = 0;
      while ((c = std::getc(stdin)) != EOF && c != '\n') {
      }
      piped_read_end();
    }
    // The call just sent is left unjudged and so does not count as an error. An empty line, by
    // contrast, is judged as an empty copy.
    if (!read) return DrillEnd::INPUT_ENDED;
    keep_copy(record, reinterpret_cast<const std::uint8_t*>(line), length);
    judge_call(state, record);
  }
  return DrillEnd::DONE;
}

// ---- Typed at the terminal: a small screen of its own.

constexpr std::uint8_t RULE = 0xC4;  // ─ in code page 437
constexpr LeastScreen LEAST_SCREEN{20, 6};

// The screen's texts, each by its name.
struct CallsTexts {
  // Takes an int, two unsigned values and a long long, in that order; a translation must keep the
  // same conversions in the same order.
  const char* header;
  const char* right;
  const char* wrong;
  const char* keys;
};

// Looked up at the first drawing, so that the drawings after it allocate
// nothing.
const CallsTexts& screen_texts() {
  // Looked up once and then kept, so the language must be chosen before the first drawing.
  static const CallsTexts texts{
      tr_sheet(" dorva calls  \xC2\xB7  call %d of %u  \xC2\xB7  %u words per minute  \xC2\xB7  score %lld"),
      tr_sheet("right"),
      tr_sheet("wrong, it was"),
      tr_sheet(" Enter: the call  Esc: clear  Ctrl+C: quit"),
  };
  return texts;
}

// The header, the calls judged so far (the last ones that fit, newest at
// the bottom), the call being typed and the keys.
void draw_calls_screen(CallsState& state, const CallsArguments& arguments) {
  Screen& screen = state.screen;
  const CallsTexts& texts = screen_texts();
  blank_screen(screen);
  char line[256];
  std::snprintf(line, sizeof line, texts.header, state.totals.calls + 1, arguments.count, state.wpm,
                state.totals.score);
  put_screen_text(screen, 1, 1, line);
  for (int column = 1; column <= screen.columns; ++column) screen_put_cell(screen, 2, column, RULE);
  const int typing_row = screen.rows - 1;
  const int first_row = 3;
  // Rows 3 up to the one above the typing row hold judged calls. On 25 rows the typing row is 24
  // and 21 calls fit; after 30 calls, first is 9 and records 9 to 29 stand on rows 3 to 23.
  int shown = typing_row - first_row;
  int first = state.totals.calls > shown ? state.totals.calls - shown : 0;
  for (int i = first; i < state.totals.calls; ++i) {
    const CallRecord& record = state.records[i];
    bool right = record.errors.errors() == 0;
    std::snprintf(line, sizeof line, " %-12s %s %s", record.copy[0] != '\0' ? record.copy : "-",
                  right ? texts.right : texts.wrong, right ? "" : record.call.text);
    put_screen_text(screen, first_row + i - first, 1, line);
  }
  const Answer& typed = state.editor.answer;
  screen_put_cell(screen, typing_row, 2, '>');
  for (int k = 0; k < typed.length && 4 + k <= screen.columns; ++k) {
    screen_put_cell(screen, typing_row, 4 + k, static_cast<std::uint8_t>(typed.bytes[k]));
  }
  put_screen_text(screen, screen.rows, 1, texts.keys);
  screen.row = typing_row;
  // The typed text starts at column 4, so position 0 puts the cursor there. Past the right edge
  // the cursor is held in the last column, while the characters beyond it are kept but not drawn.
  int column = 4 + state.editor.position;
  screen.column = column <= screen.columns ? column : screen.columns;
  screen.insert_cursor = state.editor.insert;
}

// The screen cleared and the terminal given back as it was found.
void leave_screen(CallsState& state, HostConsole& console) {
  // Called on every way out once the screen is up, even after the sound has been stopped or has
  // failed to start, so copy_sound_stop must accept both.
  copy_sound_stop(state.sound);
  leave_command_screen(state.screen, console);
}

// The typed call as kept: code page 437 bytes in UTF-8.
void keep_typed_call(CallRecord& record, const Answer& typed) {
  // Each code page byte can become several in UTF-8: 0xC4 becomes three. Passing the result
  // through keep_copy gives typed calls the same limits as piped ones.
  std::uint8_t bytes[COPY_BYTES * 4];
  std::size_t length = 0;
  for (int k = 0; k < typed.length; ++k) {
    Text character = cp437_character_utf8(static_cast<std::uint8_t>(typed.bytes[k]));
    if (length + character.size() > sizeof bytes) break;
    std::memcpy(bytes + length, character.data(), character.size());
    length += character.size();
  }
  keep_copy(record, bytes, length);
}

enum class CallTyped { ENTERED, BREAK };

// Keys until Enter takes the call or Ctrl+C ends the drill; the sound of
// the call plays meanwhile. A termination from outside ends the process.
CallTyped type_call(CallsState& state, const CallsArguments& arguments, HostConsole& console) {
  for (;;) {
    draw_calls_screen(state, arguments);
    ConsoleEvent event =
        show_and_wait(state.screen, console, LEAST_SCREEN, [&state, &console] { leave_screen(state, console); });
    if (event == ConsoleEvent::BREAK) return CallTyped::BREAK;
    Key key;
    // Waiting keys are all handled before the screen is drawn again. Enter returns at once, so
    // keys typed after it are left in the console for the next call.
    while (console.take_key(key)) {
      // Ctrl+Z stops the job as the terminal's own key would; it types nothing.
      if (key.name == KeyName::CTRL_Z) {
        (void)stop_job_from_keyboard();
        continue;
      }
      EditResult result = apply_key(state.editor, key);
      if (result == EditResult::BREAK) return CallTyped::BREAK;
      if (result == EditResult::ENTER) return CallTyped::ENTERED;
      if (result == EditResult::BEEP) screen_beep(state.screen);
    }
  }
}

DrillEnd screen_drill(CallsState& state, const CallsArguments& arguments) {
  process_start();
  HostConsole& console = system_console();
  ConsoleAttachment attached = console.attachment();
  // Both ends must be a console: with input typed but output redirected there is nowhere to draw.
  // No screen or sound has been started yet, so restoring the console is enough.
  if (!attached.input_is_console || !attached.output_is_console) {
    console.restore();
    complain("calls", tr("this terminal cannot show the drill's screen; pipe the copies in instead"));
    return DrillEnd::TROUBLE;
  }
  fit_screen_to_window(state.screen, console, LEAST_SCREEN, Fit::AT_START);
  for (unsigned i = 0; i < arguments.count; ++i) {
    CallRecord& record = next_call(state, arguments);
    if (!copy_sound_start(state.sound, morse_sample_source(state.stream))) {
      // The terminal is given back before the complaint, or clearing the screen would take the
      // message with it.
      leave_screen(state, console);
      char line[300];
      // The detail is cut to 200 bytes so that it leaves room in the line for the words around it.
      std::snprintf(line, sizeof line, tr("no sound (%.200s): the drill needs the sound device"),
                    state.sound.report.detail);
      complain("calls", line);
      return DrillEnd::NO_SOUND;
    }
    editor_start(state.editor);
    if (type_call(state, arguments, console) == CallTyped::BREAK) {
      leave_screen(state, console);
      return DrillEnd::BREAK;
    }
    // Enter before the call's end cuts its sound: the next call starts
    // from silence.
    copy_sound_stop(state.sound);
    // The copy must be in the record before judge_call, which compares it with the call.
    keep_typed_call(record, state.editor.answer);
    judge_call(state, record);
  }
  leave_screen(state, console);
  return DrillEnd::DONE;
}

// ---- The end: each call, the totals and the score.

void put_padded(TextOut& out, const char* text, int columns) {
  put_shown_name(out, text, columns);
  // Counts columns, not bytes, so that accented text lines up: a text of 5 columns in a field of
  // 12 gets 7 blanks. For a text wider than the field the count is negative, and put_repeated must
  // then write nothing.
  put_repeated(out, " ", columns - shown_columns(text));
}

void put_drill_sheet(const CallsState& state, const CallsArguments& arguments, unsigned seed, TextOut& out) {
  const DrillTotals& totals = state.totals;
  for (int i = 0; i < totals.calls; ++i) {
    const CallRecord& record = state.records[i];
    char number[16];
    std::snprintf(number, sizeof number, "%3d  ", i + 1);
    put(out, number);
    put_padded(out, record.call.text, 12);
    put_padded(out, record.copy[0] != '\0' ? record.copy : "-", 14);
    put_padded(out, record.errors.errors() == 0 ? tr_sheet("right") : tr_sheet("wrong"), 11);
    std::snprintf(number, sizeof number, "%u wpm\n", record.wpm);
    put(out, number);
  }
  char line[400];
  std::snprintf(line, sizeof line,
                tr_sheet("\nCalls %d, right %d; characters sent %d, errors %d: wrong %d, missed %d, extra %d\n"),
                totals.calls, totals.right, totals.characters, totals.wrong + totals.missed + totals.extra,
                totals.wrong, totals.missed, totals.extra);
  put(out, line);
  // The second speed is the one the next call would have had: a single call sent at 20 and copied
  // right reads "from 20 to 22".
  std::snprintf(line, sizeof line, tr_sheet("Speed: from %u to %u words per minute, the fastest call at %u\n"),
                arguments.wpm, state.wpm, totals.top_wpm);
  put(out, line);
  std::snprintf(line, sizeof line, tr_sheet("Score: %lld\n"), totals.score);
  put(out, line);
  // Shown for a drawn seed as well as a given one, so any drill can be repeated.
  std::snprintf(line, sizeof line, tr_sheet("The same calls again: dorva calls --seed %u\n"), seed);
  put(out, line);
}

void keep_drill(CallsState& state, const CallsArguments& arguments) {
  const DrillTotals& totals = state.totals;
  int errors = totals.wrong + totals.missed + totals.extra;
  // The values are matched to HistoryMark's fields by position, so a field added or moved there
  // must be followed here.
  HistoryMark entry{{},
                    "-",
                    static_cast<int>(totals.top_wpm),
                    totals.characters,
                    errors,
                    totals.wrong,
                    totals.missed,
                    totals.extra,
                    {},
                    static_cast<int>(arguments.wpm),
                    -1,
                    Verdict::NOT_KNOWN,
                    {},
                    {},
                    CALL_DRILL_KIND,
                    totals.score};
  keep_history_line("calls", entry, state.no_signs);
}

}  // namespace

int calls_command(int argc, const char* const* argv) {
  CallsArguments arguments;
  int refused = read_arguments(argc, argv, arguments);
  if (refused == -1) {
    std::fputs(tr(USAGE), stdout);
    // Buffered output may fail only when flushed, so the status waits for the flush.
    return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
  }
  if (refused != 0) return refused;
  CallsState& state = calls_state();
  // A drawn seed is narrowed before it is used, so the number the sheet prints is exactly the one
  // the calls came from.
  unsigned seed = arguments.seeded ? arguments.seed : static_cast<unsigned>(drawn_seed());
  state.random = seeded_random(seed);
  state.wpm = arguments.wpm;
  drill_start(state.totals);
  DrillEnd end = input_is_typed_at_terminal() ? screen_drill(state, arguments) : piped_drill(state, arguments);
  switch (end) {
    case DrillEnd::BREAK: return STATUS_BREAK;
    case DrillEnd::NO_SOUND: return STATUS_NO_SOUND;
    case DrillEnd::TROUBLE: return STATUS_TROUBLE;
    case DrillEnd::INPUT_ENDED:
    case DrillEnd::DONE: break;
  }
  // Only piped input that ended early gets here with no calls, since --count is at least 1.
  if (state.totals.calls == 0) {
    complain("calls", tr("standard input ended before the first call's copy: nothing to score"));
    return STATUS_TROUBLE;
  }
  TextOut out{state.output, sizeof state.output};
  put_drill_sheet(state, arguments, seed, out);
  if (!show_standard_output(out.text())) {
    complain("calls", tr("standard output cannot be written"));
    return STATUS_TROUBLE;
  }
  // Comes after the sheet, so a drill whose score could not be shown adds nothing to the history.
  if (arguments.history) keep_drill(state, arguments);
  return STATUS_DONE;
}

}  // namespace dorva

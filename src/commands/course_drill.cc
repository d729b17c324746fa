/*
 * Runs one timed drill: single characters are sounded, a key is awaited after each, and the
 * answers end in a printed summary and a line kept beside the course's state. The options give the
 * sound settings and the set of characters, which otherwise comes from the course's state. The
 * drill then runs through one of two loops, a full screen when standard input and output are both
 * terminals, or plain reads of standard input. Both loops keep the same order: drill_next picks
 * the character, send_sign sounds it and returns when its end is heard, drill_sent records that
 * time, and drill_key judges the key. They share the one DrillState, whose device pointer turns
 * null when sound is missing or lost, and the drill goes on in silence.
 */
#include "commands/course_drill.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "commands/command_screen.h"
#include "commands/error_line.h"
#include "commands/exit_status.h"
#include "commands/play_options.h"
#include "marking/course_state.h"
#include "marking/drill_record.h"
#include "marking/drill_session.h"
#include "marking/text_out.h"
#include "morse/morse_code.h"
#include "morse/morse_stream.h"
#include "platform/files/history_store.h"
#include "platform/keys/host_console.h"
#include "platform/process/clock.h"
#include "platform/process/process.h"
#include "platform/process/stop_signals.h"
#include "platform/sound/sound_output.h"
#include "platform/terminal/sheet_output.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_job.h"
#include "platform/text/cp437.h"
#include "platform/text/language.h"
#include "platform/text/utf8.h"
#include "services/seeded_random.h"

namespace dorva {
namespace {

constexpr const char* COMMAND = "course drill";

// The text is only marked for translation here and looked up by tr() when printed. Its limits and
// defaults are plain words: take_argument works from MAX_DRILL_COUNT and DEFAULT_DRILL_COUNT, so a
// change there must be repeated here.
constexpr const char* USAGE = tr_noop(
    "Usage: dorva course drill [--count N] [--signs CHARS] [--wpm N] [--tone HZ]\n"
    "                          [--volume DB]\n"
    "Sends single characters of the course's learned set as Morse code; press the\n"
    "key of each as soon as you hear it. A right key brings the next at once, a\n"
    "wrong one shows the character and sends it again. The time from the end of\n"
    "each character as heard to your key is kept beside the course, for 'dorva\n"
    "stats'. Esc or Ctrl+C leaves without keeping the drill. With standard input\n"
    "piped, the keys are read from it, one a character.\n"
    "\n"
    "  --count N      characters to answer, 1 to 1000 (50)\n"
    "  --signs CHARS  the characters to drill (by default those the course has\n"
    "                 reached, or its first two)\n"
    "  --wpm N        character speed, 5 to 60 (20)\n"
    "  --tone HZ      tone in Hz, 300 to 1500 (600)\n"
    "  --volume DB    the tone's peak in dB below full scale, 0 to 60 (6)\n"
    "\n"
    "Exit status: 0 done, 2 trouble, 130 left with Esc or Ctrl+C.\n");

// take_argument tests these two before it hands an option on to take_sound_option, so neither may
// equal the id of a shared sound option, or that option would be taken for one of these.
enum DrillOptionId { DRILL_COUNT = 100, DRILL_SIGNS };

constexpr OptionEntry DRILL_OPTIONS[] = {WPM_OPTION,
                                         TONE_OPTION,
                                         VOLUME_OPTION,
                                         {"--count", OptionValue::REQUIRED, DRILL_COUNT},
                                         {"--signs", OptionValue::REQUIRED, DRILL_SIGNS}};

// `signs` keeps the pointer from the command line without copying the text. Null means that
// --signs was not given and the course's own set is drilled.
struct DrillArguments : SoundOptions {
  unsigned count = DEFAULT_DRILL_COUNT;
  const char* signs = nullptr;
};

// Called for each item of the command line; false stops with the reason in `why`. The drill's own
// options are tried first, and whatever is left goes to the sound options that the commands share.
bool take_argument(const OptionItem& item, DrillArguments& out, Refusal& why) {
  if (item.kind == OptionItemKind::OPERAND) {
    say_refusal(why, tr("unexpected argument '%s'"), item.value);
    return false;
  }
  if (item.option == DRILL_COUNT) return read_number_value(item, 1, MAX_DRILL_COUNT, out.count, why);
  if (item.option == DRILL_SIGNS) {
    out.signs = item.value;
    return true;
  }
  return take_sound_option(item, out, why) != SoundOptionTaken::REFUSED;
}

// The set of --signs: an order's characters, or a single one.
bool read_signs(const char* text, CourseOrder& out, Refusal& why) {
  char32_t bad = 0;
  OrderRead read = read_order(text, out, bad);
  // read_order reports a lone character as too few, so that case is read again here. For "k" the
  // blanks are skipped, the letter becomes 'K', and the set is that one sign with a count of 1.
  if (read == OrderRead::TOO_FEW) {
    // One character is a drill too: its response time alone.
    std::string_view rest(text);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    // Four bytes are the longest UTF-8 character, so no more of the text is needed, and the length
    // fits an int however long the argument is.
    int left = static_cast<int>(std::min<std::size_t>(rest.size(), 4));
    Utf8Read one = utf8_read(reinterpret_cast<const std::uint8_t*>(rest.data()), left);
    char32_t sign = one.code_point >= 'a' && one.code_point <= 'z' ? one.code_point - 'a' + 'A' : one.code_point;
    if (one.length > 0 && morse_code(sign) != nullptr) {
      out.signs[0] = sign;
      out.count = 1;
      return true;
    }
    // A readable character without a code is reported by name instead of as a missing one. An
    // empty or blank argument has length 0 here and stays TOO_FEW.
    if (one.length > 0) {
      bad = sign;
      read = OrderRead::NO_CODE;
    }
  }
  // One byte is held back from TextOut for the terminating zero. `bad` remains 0 when no single
  // character is to blame, and `shown` is then empty.
  char shown[8] = "";
  TextOut sign_text{shown, sizeof shown - 1};
  if (bad != 0) put_sign(sign_text, bad);
  shown[sign_text.length] = '\0';
  switch (read) {
    case OrderRead::READ: return true;
    case OrderRead::NO_CODE: say_refusal(why, tr("--signs: '%s' has no Morse code"), shown); break;
    case OrderRead::REPEATED: say_refusal(why, tr("--signs: '%s' is given twice"), shown); break;
    case OrderRead::TOO_MANY: say_refusal(why, tr("--signs: at most 64 characters"), ""); break;
    case OrderRead::TOO_FEW: say_refusal(why, tr("--signs wants at least one character"), ""); break;
    case OrderRead::NOT_UTF8: say_refusal(why, tr("--signs: the characters are not UTF-8"), ""); break;
  }
  return false;
}

// The course's state is read this much at a time.
constexpr std::size_t PIECE_BYTES = 1 << 16;
// A device's queue is about three of its chunks: this much silence after a
// character has it start playing, however short the character.
constexpr int PAD_CHUNKS = 3;
constexpr int WRITE_WAIT_MS = 50;

// Everything the drill works on, in one static object, which keeps the large buffers off the
// stack. `silence` starts as zeros with static storage and must never be written to, since
// send_sign plays it as it is. `sign_read` is the read position within the `sign_length` bytes of
// `sign_bytes`. `device` is null whenever there is no sound, and must be tested before use.
struct DrillState {
  CourseState course;
  char piece[PIECE_BYTES];
  DrillSession session;
  MorseStream stream;
  std::int16_t samples[4096];
  std::int16_t silence[4096];
  char sign_bytes[8];
  std::size_t sign_length;
  std::size_t sign_read;
  SoundDevice* device;
  SoundReport report;
  Screen screen;
  char line[DRILL_LINE_BYTES];
  char output[1 << 14];
};

// Made at the first use: no other command builds it.
DrillState& drill_state() {
  static DrillState state;
  return state;
}

// The callback that read_history is given; `reader` is the CourseState that read_course_set passes
// along with it.
void take_course_piece(void* reader, std::string_view piece) {
  add_course_bytes(*static_cast<CourseState*>(reader), piece);
}

// The characters the course has reached, from its state beside the history:
// the first lesson's two when there is no course yet. False after its line.
bool read_course_set(CourseOrder& out) {
  DrillState& state = drill_state();
  // The state is started even if no file can be found, because the set is taken from it in either
  // case. The order is fixed: start, add the pieces, end, and only then read the results.
  start_course_state(state.course);
  HistoryPath where = find_history(MissingDirectory::LEAVE);
  HistoryPath course{};
  if (where.ok && course_path_beside(where.path, course.path, sizeof course.path)) {
    course.ok = true;
    char reason[200] = "";
    // Only TROUBLE ends the command. The other results go on with whatever was read, which may be
    // nothing.
    if (read_history(course, state.piece, sizeof state.piece, take_course_piece, &state.course, reason,
                     sizeof reason) == HistoryRead::TROUBLE) {
      char text[600];
      TextOut line{text, sizeof text - 1};
      put(line, tr("the course's state '"));
      put_shown_name(line, course.path, 300);
      put(line, tr("' cannot be read: "));
      put(line, reason);
      text[line.length] = '\0';
      complain(COMMAND, text);
      return false;
    }
  }
  end_course_state(state.course);
  // `damaged` may count more lines than are reported, so the loop stops at the smaller of the two
  // limits. A damaged line is a warning and does not stop the drill.
  for (int i = 0; i < state.course.damaged && i < NOTED_DAMAGED_COURSE_LINES; ++i) {
    char text[120];
    std::snprintf(text, sizeof text, tr("line %d of the course's state cannot be read; it is skipped"),
                  state.course.damaged_line[i]);
    complain(COMMAND, text);
  }
  // The whole order is copied and then cut by its count: the learned characters are its first
  // ones, so with a count of 7 the drill draws from the first seven, and the signs behind them go
  // unused.
  out = state.course.order;
  out.count = next_learned(state.course);
  return true;
}

// The character's bytes as the sound's text.
std::size_t read_sign_bytes(void* context, std::uint8_t* out, std::size_t capacity, bool*) {
  DrillState& state = *static_cast<DrillState*>(context);
  // Once the bytes are used up the count is 0, which tells the stream that its text has ended.
  std::size_t count = std::min(capacity, state.sign_length - state.sign_read);
  std::copy(state.sign_bytes + state.sign_read, state.sign_bytes + state.sign_read + count, out);
  state.sign_read += count;
  return count;
}

// Lets the stream read the character again from its first byte.
bool rewind_sign_bytes(void* context) {
  static_cast<DrillState*>(context)->sign_read = 0;
  return true;
}

// Hands all of `count` samples to the device; false when the stream broke.
bool write_all(DrillState& state, const std::int16_t* samples, std::size_t count) {
  return sound_write_all(*state.device, samples, count, WRITE_WAIT_MS, state.report);
}

// Sends one character: its tones (after the lead-in of a second before the
// first), then the silence that starts the device. Returns when its end is
// heard, on the steady clock, read once. Without a device it is silent and
// its end is now.
std::int64_t send_sign(const DrillArguments& arguments, char32_t sign, bool first) {
  DrillState& state = drill_state();
  long pad = 0;
  // Every character of a set has a code: the set's readers refuse any other.
  if (state.device != nullptr && morse_code(sign) != nullptr) {
    // The bytes and the read position must be set before the stream starts, since it gets its text
    // through read_sign_bytes.
    state.sign_length = static_cast<std::size_t>(utf8_write(sign, state.sign_bytes));
    state.sign_read = 0;
    MorseSound sound{SAMPLE_RATE, arguments.wpm, arguments.wpm, arguments.tone_hz, arguments.volume_db};
    ByteInput input{read_sign_bytes, rewind_sign_bytes, &state};
    MorseStream& stream = state.stream;
    morse_stream_start(stream, input, TextEncoding::utf8, sound, 0, 1);
    const MorseTiming& timing = stream.timing;
    // The stream makes its lead-in for each character, but it is played only before the first.
    // Later ones have it generated and dropped, so that the next character comes at once.
    std::uint64_t skip = first ? 0 : timing.lead_in;
    // The length counted includes a word gap, which is taken off so that the filling stops just
    // after the tones. With a length of 9000 samples, a gap of 6000 and an edge of 100, 3100 are
    // left; a lead-in of 8000 makes `wanted` 11100.
    std::uint64_t tones = sign_samples(timing, morse_code(sign), true) - timing.word_gap + timing.edge;
    std::uint64_t wanted = timing.lead_in + tones;
    std::uint64_t made = 0;
    bool sounding = true;
    while (sounding && made < wanted) {
      std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(wanted - made, std::size(state.samples)));
      std::size_t count = morse_stream_fill(stream, state.samples, room);
      if (count == 0) break;
      // The part of this buffer that still belongs to the skipped lead-in. With 8000 to skip and
      // 11100 wanted, full buffers of 4096 go as follows: the first is dropped whole, the second
      // loses 3904 and plays 192, and the last plays all its 2908, which makes the 3100 samples of
      // the tones.
      std::size_t from = made < skip ? static_cast<std::size_t>(std::min<std::uint64_t>(skip - made, count)) : 0;
      made += count;
      sounding = write_all(state, state.samples + from, count - from);
    }
    // A device's chunk may be larger than the silence buffer, so it is cut to that size. `pad`
    // adds up what was really written: with chunks of 1024 it ends at 3072.
    std::size_t chunk = std::min(sound_chunk(*state.device), std::size(state.silence));
    for (int i = 0; sounding && i < PAD_CHUNKS; ++i) {
      sounding = write_all(state, state.silence, chunk);
      pad += static_cast<long>(chunk);
    }
    // The pointer is cleared after the close so that later characters, the screen and the final
    // clean-up all see that the device is gone. `pad` goes back to 0 because none of that silence
    // will be played.
    if (!sounding) {
      // The device went away: the drill goes on without sound.
      sound_drop(*state.device);
      sound_close(*state.device);
      state.device = nullptr;
      pad = 0;
    }
  }
  // The queue may still hold the silence written behind the tones, so `pad` is passed with it: the
  // learner's time runs from the end of the tones, not from the end of the silence.
  long queued = state.device != nullptr ? static_cast<long>(sound_queued(*state.device)) : 0;
  return heard_end_ms(steady_milliseconds(), queued, pad, SAMPLE_RATE);
}

// Brings a key to the capital form that the set's letters have, so that 'k' answers 'K' and é
// (0xE9) becomes É (0xC9). ÿ (0xFF) is left out because taking 0x20 from it would give ß (0xDF),
// not its capital.
char32_t upper_case(char32_t code) {
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  // Latin-1's small letters with accents, ÷ aside.
  if (code >= 0xE0 && code <= 0xFE && code != 0xF7) return code - 0x20;
  return code;
}

// FINISHED also covers piped input that ends early, and what was answered is then summed up and
// kept. LEFT prints no summary and keeps nothing.
enum class DrillEnd { FINISHED, LEFT };

// ---- standard input piped: a character of it for each key ----

enum class PipedKey { KEY, END_OF_INPUT, LEAVE };

// Blanks and line ends are passed over, so keys may be piped one to a line. Escape (0x1B) and
// Ctrl+C (0x03) leave, as they do at the screen.
PipedKey read_piped_key(char32_t& key) {
  for (;;) {
    int byte = std::getchar();
    if (byte == EOF) return PipedKey::END_OF_INPUT;
    if (byte == 0x1B || byte == 0x03) return PipedKey::LEAVE;
    if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n') continue;
    std::uint8_t bytes[4] = {static_cast<std::uint8_t>(byte)};
    // The first byte tells how many belong to the character: 0xC3 is below 0xE0, so one more is
    // read, and 0xC3 0xA9 gives é. A stray continuation byte, below 0xC0, is taken alone and turns
    // into a wrong key.
    int length = byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    for (int i = 1; i < length; ++i) {
      int next = std::getchar();
      // Input that ends inside a character counts as ended, and the partial character is not
      // judged.
      if (next == EOF) return PipedKey::END_OF_INPUT;
      bytes[i] = static_cast<std::uint8_t>(next);
    }
    Utf8Read read = utf8_read(bytes, length);
    // Not UTF-8: a key of no character, wrong whatever was sent.
    key = read.length > 0 ? upper_case(read.code_point) : 0xFFFD;
    return PipedKey::KEY;
  }
}

DrillEnd drill_piped(const DrillArguments& arguments) {
  DrillSession& session = drill_state().session;
  bool first = true;
  while (!drill_finished(session)) {
    char32_t sign = drill_next(session);
    // The heard end must be recorded before the key is judged, since the response time is measured
    // from it.
    drill_sent(session, send_sign(arguments, sign, first));
    first = false;
    char32_t key = 0;
    // A break while the key is awaited ends the drill at once, nothing kept.
    piped_read_start();
    PipedKey read = read_piped_key(key);
    piped_read_end();
    if (read == PipedKey::LEAVE) return DrillEnd::LEFT;
    // The input ended: the drill ends with what was answered.
    if (read == PipedKey::END_OF_INPUT) return DrillEnd::FINISHED;
    (void)drill_key(session, key, steady_milliseconds());
  }
  return DrillEnd::FINISHED;
}

// ---- at the terminal: the drill's screen on the dialogue's console ----

// The header, the progress, the rule, the message and the key line.
constexpr LeastScreen LEAST_SCREEN{20, 8};

// These are indexes into the array in screen_text, so the order here and there must stay the same.
enum class ScreenText { HEADER, PROGRESS, NO_SOUND, RIGHT, WRONG, KEYS };

// Looked up at the first drawing: gettext allocates at a text's first
// lookup, and the drawings after it allocate nothing.
const char* screen_text(ScreenText which) {
  static const char* const texts[] = {
      tr_sheet(" dorva course drill  \xC2\xB7  %u words per minute"),
      tr_sheet(" Character %d of %d, wrong keys %d"),
      tr_sheet(" Sound not available: %s"),
      tr_sheet("Right: %s in %d ms"),
      tr_sheet("It was %s  %s  (not %s): listen again"),
      tr_sheet(" Press the key of the character you hear   Esc or Ctrl+C: leave"),
  };
  return texts[static_cast<int>(which)];
}

// What the screen keeps from one character to the next. The message about the last answer stays up
// while the next character sounds, until another answer replaces it.
struct Shown {
  char message[160];
  int wrong_keys;
};

// Only fills the screen's cells; nothing appears until the caller presents them or waits with
// show_and_wait. The lower lines are placed from `screen.rows`, so they follow the window's size.
void draw_drill(const DrillArguments& arguments, const Shown& shown) {
  DrillState& state = drill_state();
  Screen& screen = state.screen;
  blank_screen(screen);
  char line[256];
  std::snprintf(line, sizeof line, screen_text(ScreenText::HEADER), arguments.wpm);
  put_screen_text(screen, 1, 1, line);
  const DrillSession& session = state.session;
  // `done` counts the finished characters, so the one being asked is the next: with 4 done of 50
  // the line says 5 of 50. The minimum keeps the number from passing the count.
  std::snprintf(line, sizeof line, screen_text(ScreenText::PROGRESS), std::min(session.done + 1, session.count),
                session.count, shown.wrong_keys);
  put_screen_text(screen, 2, 1, line);
  if (state.device == nullptr) {
    std::snprintf(line, sizeof line, screen_text(ScreenText::NO_SOUND),
                  state.report.detail[0] != '\0' ? state.report.detail : "-");
    put_screen_text(screen, screen.rows - 1, 1, line);
  }
  for (int column = 1; column <= screen.columns; ++column) screen_put_cell(screen, 3, column, 0xC4);  // ─
  put_screen_text(screen, 5, 3, shown.message);
  put_screen_text(screen, screen.rows, 1, screen_text(ScreenText::KEYS));
  screen.row = 7;
  screen.column = 3;
}

void leave_screen(HostConsole& console) { leave_command_screen(drill_state().screen, console); }

// Must be called after drill_key, because the time shown for a right answer is the last one the
// session recorded. The call in drill_at_screen ensures this by judging the key within the
// argument list.
void say_answer(Shown& shown, DrillKey answer, char32_t sign, char32_t key) {
  const DrillSession& session = drill_state().session;
  char sign_text[8] = "";
  char key_text[8] = "";
  sign_text[utf8_write(sign, sign_text)] = '\0';
  // A value beyond Unicode's last code point, 0x10FFFF, is shown as empty text instead of being
  // encoded.
  key_text[key < 0x110000 ? utf8_write(key, key_text) : 0] = '\0';
  if (answer == DrillKey::RIGHT) {
    int ms = session.time_count > 0 ? session.times[session.time_count - 1].ms : 0;
    std::snprintf(shown.message, sizeof shown.message, screen_text(ScreenText::RIGHT), sign_text, ms);
    return;
  }
  ++shown.wrong_keys;
  const char* code = morse_code(sign);
  std::snprintf(shown.message, sizeof shown.message, screen_text(ScreenText::WRONG), sign_text,
                code != nullptr ? code : "", key_text);
}

// The key for the character sounding: KEY with its time, or how the drill ends.
enum class ScreenKey { KEY, LEAVE };

// `code` and `at` are set only when KEY is returned. Each turn draws the screen again before
// waiting, so an event that brings no answer, such as an ignored key, leaves the picture up to
// date.
ScreenKey wait_for_key(HostConsole& console, const DrillArguments& arguments, const Shown& shown, char32_t& code,
                       std::int64_t& at) {
  Screen& screen = drill_state().screen;
  for (;;) {
    draw_drill(arguments, shown);
    ConsoleEvent event = show_and_wait(screen, console, LEAST_SCREEN, [&console] { leave_screen(console); });
    if (event == ConsoleEvent::BREAK || event == ConsoleEvent::END_OF_INPUT || event == ConsoleEvent::INPUT_FAILED) {
      return ScreenKey::LEAVE;
    }
    Key key;
    while (console.take_key(key)) {
      if (key.kind == KeyKind::BREAK || key.kind == KeyKind::ERASE) return ScreenKey::LEAVE;
      if (key.name == KeyName::CTRL_Z) {
        (void)stop_job_from_keyboard();
        continue;
      }
      // Named keys and those that are not characters are ignored, so they do not count as wrong
      // answers.
      if (key.kind != KeyKind::CHARACTER || key.name != KeyName::NONE) continue;
      // The time is taken as soon as the key is accepted, before it is converted or the answer
      // drawn, so that this work does not lengthen the learner's time.
      at = steady_milliseconds();
      code = upper_case(cp437_code_point(key.byte));
      return ScreenKey::KEY;
    }
  }
}

// 0 at the drill's end, 130 when left, 2 when the terminal cannot show it.
int drill_at_screen(const DrillArguments& arguments, DrillEnd& end) {
  process_start();
  HostConsole& console = system_console();
  ConsoleAttachment attached = console.attachment();
  if (!attached.input_is_console || !attached.output_is_console) {
    // The console is restored before the complaint, so the line is written to the terminal in its
    // ordinary state.
    console.restore();
    complain(COMMAND, tr("this terminal cannot show the drill's screen; pipe the keys in instead"));
    return STATUS_TROUBLE;
  }
  DrillState& state = drill_state();
  fit_screen_to_window(state.screen, console, LEAST_SCREEN, Fit::AT_START);
  DrillSession& session = state.session;
  Shown shown{};
  bool first = true;
  end = DrillEnd::FINISHED;
  while (!drill_finished(session)) {
    char32_t sign = drill_next(session);
    // Drawn before the sound starts, because send_sign returns only after handing over the whole
    // character; otherwise the last answer's message would appear late.
    draw_drill(arguments, shown);
    (void)console.present(state.screen, ScreenUpdate::ONGOING);
    // A key pressed before the character began answers nothing.
    console.discard_typeahead();
    drill_sent(session, send_sign(arguments, sign, first));
    first = false;
    char32_t key = 0;
    std::int64_t at = 0;
    if (wait_for_key(console, arguments, shown, key, at) == ScreenKey::LEAVE) {
      // Leaving is passed on through `end`; the function still returns STATUS_DONE, and
      // course_drill_command turns LEFT into the break status. The loop is left by a break so that
      // the screen is put back below.
      end = DrillEnd::LEFT;
      break;
    }
    say_answer(shown, drill_key(session, key, at), sign, key);
  }
  leave_screen(console);
  return STATUS_DONE;
}

// ---- the end: the summary shown, the drill kept ----

void put_summary(const DrillArguments& arguments, TextOut& out) {
  DrillState& state = drill_state();
  const DrillSession& session = state.session;
  int wrong = 0;
  for (int i = 0; i < session.sign_count; ++i) wrong += session.signs[i].wrong;
  char line[200];
  put(out, tr_sheet("Drill of "));
  for (int i = 0; i < session.sign_count; ++i) put_sign(out, session.signs[i].sign);
  std::snprintf(line, sizeof line, tr_sheet(": %d characters at %u words per minute; wrong keys: %d.\n"), session.done,
                arguments.wpm, wrong);
  put(out, line);
  for (int i = 0; i < session.sign_count; ++i) {
    const DrillSign& sign = session.signs[i];
    // Characters of the set that never came up get no line of their own.
    if (sign.sent == 0 && sign.wrong == 0) continue;
    int times[MAX_DRILL_COUNT];
    int count = 0;
    for (int t = 0; t < session.time_count; ++t) {
      // `sign` in a recorded time is an index into `session.signs`, not the character itself,
      // which is why it is compared with `i`.
      if (session.times[t].sign == i) times[count++] = session.times[t].ms;
    }
    put(out, "  ");
    put_sign(out, sign.sign);
    int median = median_ms(times, count);
    // A negative median means there are no times to take one from, as with a character that was
    // only answered wrongly; its line then leaves the median out.
    if (median >= 0) {
      std::snprintf(line, sizeof line, tr_sheet("  right %d, wrong %d, median %d ms\n"), sign.sent, sign.wrong, median);
    } else {
      std::snprintf(line, sizeof line, tr_sheet("  right %d, wrong %d\n"), sign.sent, sign.wrong);
    }
    put(out, line);
  }
}

// Unlike read_course_set, this lets the history's directory be made, since there is now something
// to write. A failure is complained about but does not change the command's exit status.
void keep_drill(const DrillArguments& arguments) {
  DrillState& state = drill_state();
  char reason[200] = "";
  HistoryPath where = find_history(MissingDirectory::MAKE);
  HistoryPath drill{};
  bool kept = false;
  if (where.ok && course_path_beside(where.path, drill.path, sizeof drill.path)) {
    // Beside the course's state, under the drill's own name.
    std::string_view path(drill.path);
    // The path ends in the course's file name, so taking that name's length off leaves the folder
    // with its separator: a path of 30 bytes with a name of 10 keeps 20. The check below also
    // leaves room for the terminating zero.
    std::size_t folder = path.size() - COURSE_FILE_NAME.size();
    if (folder + DRILL_FILE_NAME.size() < sizeof drill.path) {
      std::copy(DRILL_FILE_NAME.begin(), DRILL_FILE_NAME.end(), drill.path + folder);
      drill.path[folder + DRILL_FILE_NAME.size()] = '\0';
      drill.ok = true;
    }
    char when[32] = "";
    local_timestamp(when, sizeof when);
    TextOut line{state.line, sizeof state.line};
    write_drill_line(when, static_cast<int>(arguments.wpm), state.session, line);
    // A line that did not fit its buffer is not written, so no cut record gets into the file.
    kept = drill.ok && !line.full && append_history_line(drill, line.text(), reason, sizeof reason);
  } else {
    std::snprintf(reason, sizeof reason, "%s", where.reason);
  }
  if (!kept) complain_not_kept(COMMAND, tr("the drill was not kept ("), "", reason);
}

}  // namespace

// Checks the arguments and the set before the sound device is opened, so that a refusal has
// nothing to close. After that point each way out closes the device if it is still there.
int course_drill_command(int argc, const char* const* argv) {
  DrillArguments arguments;
  static_cast<SoundOptions&>(arguments) = default_sound_options();
  Refusal why{};
  auto take = [&arguments](const OptionItem& item, Refusal& refusal) {
    return take_argument(item, arguments, refusal);
  };
  int read = arguments_status(COMMAND, read_command_line(argc, argv, DRILL_OPTIONS, why, take), why);
  if (read == -1) {
    std::fputs(tr(USAGE), stdout);
    // The flush brings out a failed write while the exit status can still report it.
    return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
  }
  if (read != 0) return read;
  if (!finish_sound_options(arguments, why)) return refuse_line(COMMAND, why.text);
  CourseOrder set{};
  if (arguments.signs != nullptr) {
    if (!read_signs(arguments.signs, set, why)) return refuse_line(COMMAND, why.text);
  } else if (!read_course_set(set)) {
    return STATUS_TROUBLE;
  }

  DrillState& state = drill_state();
  state.device = sound_open(SAMPLE_RATE, SoundQueue::SHORT, state.report);
  // Both must be terminals for the screen. If only the output is redirected, the keys are read as
  // piped input even though they come from a terminal.
  bool at_terminal = standard_input_is_terminal() && standard_output_is_terminal();
  // At the terminal the screen shows the missing sound on a line of its own, so it is complained
  // about here only for piped keys.
  if (state.device == nullptr && !at_terminal) {
    complain(COMMAND, state.report.detail);
    complain(COMMAND, tr("no sound: the characters are not heard; the keys are timed all the same"));
  }
  // Each drill draws its own characters.
  drill_start(state.session, set.signs, set.count, static_cast<int>(arguments.count), drawn_seed());
  DrillEnd end = DrillEnd::FINISHED;
  if (at_terminal) {
    int status = drill_at_screen(arguments, end);
    if (status != STATUS_DONE) {
      if (state.device != nullptr) sound_close(*state.device);
      return status;
    }
  } else {
    end = drill_piped(arguments);
  }
  if (state.device != nullptr) {
    sound_drain(*state.device, 200);
    sound_close(*state.device);
  }
  if (end == DrillEnd::LEFT) return STATUS_BREAK;
  TextOut out{state.output, sizeof state.output};
  put_summary(arguments, out);
  // The result is held back until the drill has been kept, so a closed or full output does not
  // lose the record. A drill with nothing done is summed up but not kept.
  bool shown = write_standard_output(out.text());
  if (state.session.done > 0) keep_drill(arguments);
  if (!shown) {
    complain(COMMAND, tr("standard output cannot be written"));
    return STATUS_TROUBLE;
  }
  return STATUS_DONE;
}

}  // namespace dorva

#include "commands/copy.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "commands/copy_screen.h"
#include "commands/error_line.h"
#include "commands/exit_status.h"
#include "commands/mark_output.h"
#include "commands/play_live.h"
#include "commands/play_options.h"
#include "marking/copy_reader.h"
#include "marking/copy_typing.h"
#include "marking/marking_work.h"
#include "marking/practice_text.h"
#include "marking/text_out.h"
#include "morse/morse_stream.h"
#include "morse/morse_timing.h"
#include "morse/text_check.h"
#include "platform/files/input_file.h"
#include "platform/process/stop_signals.h"
#include "platform/terminal/closing_key.h"
#include "platform/terminal/sheet_output.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

constexpr const char* CLOSING_PROMPT = tr_sheet_noop("Press a key to return to the system");

constexpr const char* USAGE = tr_noop(
    // Shown as it is, not a printf format. xgettext:no-c-format
    "Usage: dorva copy [--wpm N] [--farnsworth N] [--tone HZ] [--volume DB]\n"
    "                  [--max-errors N] [--json] [--sheet OUT] [--encoding NAME]\n"
    "                  [--no-history] FILE\n"
    "Takes your copy of the practice file FILE as you type it, then marks it as\n"
    "'dorva check' does. Space or Enter ends a group, Esc clears the group being\n"
    "typed, Backspace, the arrows, Home and End edit it; F10 or Ctrl+D ends the\n"
    "copy (pressed twice while FILE is still sent, which marks the groups sent)\n"
    "and Ctrl+C leaves without a mark. With standard input piped, FILE is sent\n"
    "as Morse code to its end and the copy is read from standard input as typed.\n"
    "\n"
    "  --wpm N          character speed, 5 to 60 (20)\n"
    "  --farnsworth N   effective speed, 5 to the character speed\n"
    "  --tone HZ        tone in Hz, 300 to 1500 (600)\n"
    "  --volume DB      the tone's peak in dB below full scale, 0 to 60 (6)\n"
    "  --max-errors N   errors allowed (default 5 % of the characters)\n"
    "  --json           the mark as one JSON object instead of the sheet\n"
    "  --sheet OUT      write the marked sheet to OUT as well\n"
    "  --encoding NAME  how FILE is read: utf-8, utf-16, cp437 or cp1252 (by\n"
    "                   default found from FILE itself)\n"
    "  --no-history     add no line to the history\n"
    "\n"
    "Exit status: 0 passed, 1 not passed, 2 trouble, 130 break key.\n");

struct CopyArguments : SoundOptions, MarkOptions {
  const char* file = nullptr;
};

constexpr OptionEntry COPY_OPTIONS[] = {WPM_OPTION,    FARNSWORTH_OPTION, TONE_OPTION,
                                        VOLUME_OPTION, ENCODING_OPTION,   MAX_ERRORS_OPTION,
                                        JSON_OPTION,   SHEET_OPTION,      NO_HISTORY_OPTION};

// Takes one option or operand of copy; false, the phrase in `why`, to refuse it.
bool take_argument(const OptionItem& item, CopyArguments& out, Refusal& why) {
  if (item.kind == OptionItemKind::OPERAND) return take_operand(item, out.file, why);
  return take_sound_option(item, out, why) != SoundOptionTaken::REFUSED &&
         take_mark_option(item, out, why) != MarkOptionTaken::REFUSED;
}

// 0 when read; -1 after --help; else the status.
int read_arguments(int argc, const char* const* argv, CopyArguments& out) {
  static_cast<SoundOptions&>(out) = default_sound_options();
  Refusal why{};
  auto take = [&out](const OptionItem& item, Refusal& refusal) { return take_argument(item, out, refusal); };
  if (int status = arguments_status("copy", read_command_line(argc, argv, COPY_OPTIONS, why, take), why)) {
    return status;
  }
  if (out.file == nullptr) return refuse_line("copy", tr("FILE is needed"));
  if (std::strcmp(out.file, "-") == 0) return refuse_line("copy", tr("FILE cannot be standard input"));
  if (!finish_sound_options(out, why)) return refuse_line("copy", why.text);
  return 0;
}

struct CopyState {
  MarkingWork work;
  MorseStream stream;
  std::uint8_t typed[MAX_TEXT_BYTES];
  CopyScreen screen;
  CopySound sound;
};

// Made at the first use: a run of the dialogue, or of another command, never
// builds it (its sound's thread and atomics included).
CopyState& copy_state() {
  static CopyState state;
  return state;
}

// Starts the sound of FILE, from the bytes already read for the marking.
void start_sound(const CopyArguments& arguments) {
  CopyState& state = copy_state();
  PracticeText& text = state.work.file;
  MorseSound sound{SAMPLE_RATE, arguments.wpm, arguments.effective_wpm, arguments.tone_hz, arguments.volume_db};
  morse_stream_start(state.stream, practice_sound_input(text), text.encoding, sound, text.check.samples,
                     text.check.groups);
}

// A copy ended while the sound played is marked against the groups whose
// sound had ended: those the screen counted as sent. The sound and the
// marking read FILE's groups alike, the header left out of both. Returns the
// groups kept.
int keep_groups_sent(Signs& sent, std::uint32_t sound_groups_done) {
  int kept = static_cast<int>(std::min<std::uint32_t>(sound_groups_done, static_cast<std::uint32_t>(sent.groups)));
  int count = 0;
  while (count < sent.count && sent.group[count] < kept) ++count;
  sent.count = count;
  sent.groups = kept;
  return kept;
}

// Standard input piped: the sound first, then the copy that was piped in.
int take_piped_copy() {
  CopyState& state = copy_state();
  SampleSource source = morse_sample_source(state.stream);
  LivePlayResult result = play_live(source, "copy");
  // Ended by a signal, the copy ends by it, as play does: Ctrl+C's SIGINT
  // gives 130, another its own status. Nothing is marked.
  if (result.end == LivePlayEnd::interrupted) end_by_signal(result.signal_number != 0 ? result.signal_number : SIGINT);
  if (result.end == LivePlayEnd::no_sound) {
    // The live player's message is a whole line of its own.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", result.message);
    complain("copy", tr("the sound was not played; the copy is marked all the same"));
  }
  // A break while the copy is awaited ends it at once, nothing marked.
  piped_read_start();
  std::size_t length = 0;
  WholeFileRead read = read_whole_file("-", state.typed, sizeof state.typed, length);
  piped_read_end();
  if (read.too_long) {
    complain("copy", tr("the copy on standard input holds more than 65536 characters"));
    return STATUS_TROUBLE;
  }
  if (!read.ok) {
    complain_unreadable("copy", tr("standard input"), tr("cannot be read"), read.reason);
    return STATUS_TROUBLE;
  }
  // The copy piped in is typed key by key, as at the screen.
  MarkingWork& work = state.work;
  work.copy_encoding = copy_text_encoding(state.typed, length, EncodingChoice::automatic, work.sent);
  // The screen's typing holds it, as it holds a copy typed there.
  CopyScreen& screen = state.screen;
  typing_start(screen.typing);
  bool whole = type_piped_copy(screen.typing, state.typed, length, work.copy_encoding) == PipedCopy::TYPED;
  TextOut text{screen.copy_text, sizeof screen.copy_text};
  put_typed_copy(screen.typing, text);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(screen.copy_text);
  if (!whole || read_signs(bytes, text.length, TextEncoding::utf8, work.copied) != ReadTrouble::none) {
    complain("copy", tr("the copy holds more than 2048 characters"));
    return STATUS_TROUBLE;
  }
  return STATUS_PASSED;
}

}  // namespace

int copy_command(int argc, const char* const* argv) {
  CopyState& state = copy_state();
  CopyArguments arguments;
  int refused = read_arguments(argc, argv, arguments);
  if (refused == -1) {
    std::fputs(tr(USAGE), stdout);
    return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
  }
  if (refused != 0) return refused;
  if (!sheet_path_allowed("copy", arguments.sheet, arguments.file, nullptr)) return STATUS_TROUBLE;
  MarkingWork& work = state.work;
  char reason[120] = "";
  ReadTrouble trouble = read_practice_text(arguments.file, arguments.encoding,
                                           morse_timing(SAMPLE_RATE, arguments.wpm, arguments.effective_wpm), work.file,
                                           work.sent, reason, sizeof reason);
  if (trouble == ReadTrouble::unreadable) {
    complain_unreadable("copy", arguments.file, tr("cannot be read"), reason);
    return STATUS_TROUBLE;
  }
  if (trouble != ReadTrouble::none || work.sent.count == 0) {
    complain("copy", tr("FILE is not a practice file dorva can mark (see 'dorva check')"));
    return STATUS_TROUBLE;
  }
  // The sound is of the text as it is marked.
  const TextCheck& check = work.file.check;
  if (check.result != TextCheckResult::ok) {
    complain("copy", tr("FILE cannot be sent as Morse code: see 'dorva play FILE'"));
    return STATUS_TROUBLE;
  }
  start_sound(arguments);
  int taken = 0;
  if (input_is_typed_at_terminal()) {
    // The copy typed at the screen is held in UTF-8.
    work.copy_encoding = TextEncoding::utf8;
    CopyScreenStart start{arguments.file, arguments.wpm, arguments.effective_wpm,
                          check.groups,   &state.sound,  check.samples};
    copy_sound_start(state.sound, morse_sample_source(state.stream));
    taken = take_typed_copy(state.screen, start, work.copied);
  } else {
    taken = take_piped_copy();
  }
  if (taken != STATUS_PASSED) return taken;
  int groups_sent = -1;
  int groups_total = work.sent.groups;
  if (state.screen.ended_early) {
    groups_sent = keep_groups_sent(work.sent, state.screen.groups_sent);
    if (groups_sent == 0) {
      complain("copy", tr("the copy was ended before the first group was sent: nothing to mark"));
      return STATUS_TROUBLE;
    }
  }
  mark_signs(work, arguments.max_errors);
  MarkOutputs outputs{"copy",
                      arguments.file,
                      nullptr,
                      arguments.sheet,
                      arguments.json,
                      arguments.history,
                      static_cast<int>(arguments.effective_wpm),
                      static_cast<int>(arguments.wpm),
                      groups_sent,
                      groups_total};
  int status = put_mark_outputs(work, outputs);
  // The sheet stays on the terminal until a key says it has been read.
  if (input_is_typed_at_terminal()) wait_for_closing_key(tr_sheet(CLOSING_PROMPT));
  return status;
}

}  // namespace dorva

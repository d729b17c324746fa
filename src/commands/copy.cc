#include "commands/copy.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "commands/copy_screen.h"
#include "commands/mark_output.h"
#include "commands/option_number.h"
#include "commands/play_live.h"
#include "commands/play_options.h"
#include "marking/copy_reader.h"
#include "marking/marking_work.h"
#include "marking/text_out.h"
#include "morse/morse_stream.h"
#include "morse/morse_timing.h"
#include "morse/text_check.h"
#include "platform/files/input_file.h"
#include "platform/files/whole_file.h"
#include "platform/terminal/closing_key.h"
#include "platform/terminal/sheet_output.h"

namespace dorva {
namespace {

constexpr int STATUS_BREAK = 130;
constexpr char CLOSING_PROMPT[] = "Premere un tasto per tornare al sistema";

constexpr char USAGE[] =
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
    "Exit status: 0 passed, 1 not passed, 2 trouble, 130 break key.\n";

struct CopyArguments {
  unsigned wpm = DEFAULT_WPM;
  unsigned effective_wpm = 0;  // 0: the character speed
  unsigned tone_hz = DEFAULT_TONE_HZ;
  unsigned volume_db = DEFAULT_VOLUME_DB;
  int max_errors = -1;
  bool history = true;
  bool json = false;
  const char* sheet = nullptr;
  const char* file = nullptr;
  EncodingChoice encoding = EncodingChoice::automatic;
};

int refuse(const char* what, const char* argument) { return refuse_argument("copy", what, argument); }

// 0 when read; -1 after --help; else the status.
int read_arguments(int argc, const char* const* argv, CopyArguments& out) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    bool valued = std::strcmp(a, "--wpm") == 0 || std::strcmp(a, "--farnsworth") == 0 ||
                  std::strcmp(a, "--tone") == 0 || std::strcmp(a, "--volume") == 0 ||
                  std::strcmp(a, "--max-errors") == 0 || std::strcmp(a, "--sheet") == 0 ||
                  std::strcmp(a, "--encoding") == 0;
    if (valued && i + 1 >= argc) return refuse("a value is missing after", a);
    unsigned count = 0;
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) return -1;
    if (std::strcmp(a, "--wpm") == 0) {
      if (!read_option_number(argv[++i], 5, 60, out.wpm)) return refuse("--wpm takes 5 to 60, not", argv[i]);
    } else if (std::strcmp(a, "--farnsworth") == 0) {
      if (!read_option_number(argv[++i], 5, 60, out.effective_wpm))
        return refuse("--farnsworth takes 5 to 60, not", argv[i]);
    } else if (std::strcmp(a, "--tone") == 0) {
      if (!read_option_number(argv[++i], 300, 1500, out.tone_hz))
        return refuse("--tone takes 300 to 1500, not", argv[i]);
    } else if (std::strcmp(a, "--volume") == 0) {
      if (!read_option_number(argv[++i], 0, 60, out.volume_db)) return refuse("--volume takes 0 to 60, not", argv[i]);
    } else if (std::strcmp(a, "--max-errors") == 0) {
      if (!read_option_number(argv[++i], 0, 100000, count)) return refuse("not a count of errors:", argv[i]);
      out.max_errors = static_cast<int>(count);
    } else if (std::strcmp(a, "--sheet") == 0) {
      out.sheet = argv[++i];
    } else if (std::strcmp(a, "--encoding") == 0) {
      if (!read_encoding_choice(argv[++i], out.encoding))
        return refuse("--encoding takes utf-8, utf-16, cp437 or cp1252, not", argv[i]);
    } else if (std::strcmp(a, "--no-history") == 0) {
      out.history = false;
    } else if (std::strcmp(a, "--json") == 0) {
      out.json = true;
    } else if (a[0] == '-' && a[1] != '\0') {
      return refuse("unknown option", a);
    } else if (out.file == nullptr) {
      out.file = a;
    } else {
      return refuse("unexpected argument", a);
    }
  }
  if (out.file == nullptr) return refuse("FILE is needed, after", argv[argc - 1]);
  if (std::strcmp(out.file, "-") == 0) return refuse("FILE cannot be standard input:", out.file);
  if (out.effective_wpm == 0) out.effective_wpm = out.wpm;
  if (out.effective_wpm > out.wpm) return refuse("--farnsworth cannot be above --wpm:", "--farnsworth");
  return 0;
}

std::size_t read_stream(void* context, std::uint8_t* out, std::size_t capacity, bool* failed) {
  std::FILE* file = static_cast<std::FILE*>(context);
  std::size_t got = std::fread(out, 1, capacity, file);
  if (got == 0 && std::ferror(file)) *failed = true;
  return got;
}

bool rewind_stream(void* context) {
  std::FILE* file = static_cast<std::FILE*>(context);
  std::clearerr(file);
  return std::fseek(file, 0, SEEK_SET) == 0;
}

struct CopyState {
  MarkingWork work;
  MorseStream stream;
  std::uint8_t typed[MAX_TEXT_BYTES];
  CopyScreen screen;
  CopySound sound;
};

CopyState state;

// Opens FILE's sound; false after its line on standard error.
bool start_sound(const CopyArguments& arguments, std::FILE*& file, TextCheck& check) {
  char error[200];
  if (input_file_open(arguments.file, &file, error, sizeof error) != InputOpen::ok) {
    complain_unreadable("copy", arguments.file, "cannot be read for its sound", error);
    return false;
  }
  ByteInput input{read_stream, rewind_stream, file};
  // The sound is of the text as it is marked.
  check = check_text(input, morse_timing(SAMPLE_RATE, arguments.wpm, arguments.effective_wpm),
                     choice_of(state.work.file_encoding));
  if (check.result != TextCheckResult::ok || !rewind_stream(file)) {
    complain("copy", "FILE cannot be sent as Morse code: see 'dorva play FILE'");
    std::fclose(file);
    return false;
  }
  MorseSound sound{SAMPLE_RATE, arguments.wpm, arguments.effective_wpm, arguments.tone_hz, arguments.volume_db};
  morse_stream_start(state.stream, input, check.encoding, sound, check.samples, check.groups);
  return true;
}

// A copy ended while the sound played is marked against the groups whose
// sound had ended: those the screen counted as sent. The sound counts the
// header's VVVVV as a group and the marking does not, so the sound's
// groups beyond the marking's are taken to come first. Returns the groups
// kept.
int keep_groups_sent(Signs& sent, std::uint32_t sound_groups, std::uint32_t sound_groups_done) {
  std::uint32_t before = sound_groups > static_cast<std::uint32_t>(sent.groups)
                             ? sound_groups - static_cast<std::uint32_t>(sent.groups)
                             : 0;
  std::uint32_t done = sound_groups_done > before ? sound_groups_done - before : 0;
  int kept = static_cast<int>(std::min<std::uint32_t>(done, static_cast<std::uint32_t>(sent.groups)));
  int count = 0;
  while (count < sent.count && sent.group[count] < kept) ++count;
  sent.count = count;
  sent.groups = kept;
  return kept;
}

// Standard input piped: the sound first, then the copy that was piped in.
int take_piped_copy() {
  SampleSource source = morse_sample_source(state.stream);
  LivePlayResult result = play_live(source);
  if (result.end == LivePlayEnd::interrupted) return STATUS_BREAK;
  if (result.end == LivePlayEnd::no_sound) {
    // The live player's message is a whole line of its own.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", result.message);
    complain("copy", "the sound was not played; the copy is marked all the same");
  }
  std::size_t length = 0;
  WholeFileRead read = read_whole_file("-", state.typed, sizeof state.typed, length);
  if (read.too_long) {
    complain("copy", "the copy on standard input holds more than 65536 characters");
    return STATUS_TROUBLE;
  }
  if (!read.ok) {
    complain_unreadable("copy", "standard input", "cannot be read", read.reason);
    return STATUS_TROUBLE;
  }
  MarkingWork& work = state.work;
  work.copy_encoding = copy_text_encoding(state.typed, length, EncodingChoice::automatic, work.sent);
  switch (read_signs(state.typed, length, TextRole::typed, work.copy_encoding, work.copied)) {
    case ReadTrouble::none: break;
    case ReadTrouble::not_decoded:
      complain("copy", "the copy on standard input is not UTF-16 text");
      return STATUS_TROUBLE;
    case ReadTrouble::too_large:
      complain("copy", "the copy on standard input holds more than 65536 characters");
      return STATUS_TROUBLE;
    default: complain("copy", "the copy holds more than 2048 characters"); return STATUS_TROUBLE;
  }
  return STATUS_PASSED;
}

}  // namespace

int run_copy(int argc, const char* const* argv) {
  CopyArguments arguments;
  int refused = read_arguments(argc, argv, arguments);
  if (refused == -1) {
    std::fputs(USAGE, stdout);
    return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
  }
  if (refused != 0) return refused;
  if (!sheet_path_allowed("copy", arguments.sheet, arguments.file, nullptr)) return STATUS_TROUBLE;
  MarkingWork& work = state.work;
  WholeFileRead read = read_whole_file(arguments.file, work.file_bytes, MAX_TEXT_BYTES, work.file_length);
  if (!read.ok && !read.too_long) {
    complain_unreadable("copy", arguments.file, "cannot be read", read.reason);
    return STATUS_TROUBLE;
  }
  ReadTrouble trouble = ReadTrouble::none;
  if (read.ok) {
    work.file_encoding = sent_text_encoding(work.file_bytes, work.file_length, arguments.encoding);
    trouble = read_signs(work.file_bytes, work.file_length, TextRole::sent, work.file_encoding, work.sent);
  }
  if (!read.ok || trouble != ReadTrouble::none || work.sent.count == 0) {
    complain("copy", "FILE is not a practice file dorva can mark (see 'dorva check')");
    return STATUS_TROUBLE;
  }
  std::FILE* file = nullptr;
  TextCheck check{};
  if (!start_sound(arguments, file, check)) return STATUS_TROUBLE;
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
  std::fclose(file);
  if (taken != STATUS_PASSED) return taken;
  int groups_sent = -1;
  int groups_total = work.sent.groups;
  if (state.screen.ended_early) {
    groups_sent = keep_groups_sent(work.sent, check.groups, state.screen.groups_sent);
    if (groups_sent == 0) {
      complain("copy", "the copy was ended before the first group was sent: nothing to mark");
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
  if (input_is_typed_at_terminal()) wait_for_closing_key(CLOSING_PROMPT);
  return status;
}

}  // namespace dorva

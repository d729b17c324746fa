#include "commands/copy.h"

#include <cstdio>
#include <cstring>

#include "commands/copy_screen.h"
#include "commands/mark_output.h"
#include "commands/option_number.h"
#include "commands/play_live.h"
#include "marking/copy_reader.h"
#include "marking/marking_work.h"
#include "marking/text_out.h"
#include "morse/morse_stream.h"
#include "morse/morse_timing.h"
#include "morse/text_check.h"
#include "platform/closing_key.h"
#include "platform/input_file.h"
#include "platform/language.h"
#include "platform/sheet_output.h"
#include "platform/whole_file.h"

namespace dorva {
namespace {

constexpr unsigned SAMPLE_RATE = 48000;
constexpr int STATUS_BREAK = 130;
constexpr const char* CLOSING_PROMPT = tr_sheet_noop("Press a key to return to the system");

constexpr const char* USAGE = tr_noop(
    // Shown as it is, not a printf format. xgettext:no-c-format
    "Usage: dorva copy [--wpm N] [--farnsworth N] [--tone HZ] [--max-errors N]\n"
    "                  [--sheet OUT] [--no-history] FILE\n"
    "Takes your copy of the practice file FILE as you type it, then marks it as\n"
    "'dorva check' does. Space or Enter ends a group, Esc clears the group being\n"
    "typed, Backspace, the arrows, Home and End edit it; F10 or Ctrl+D ends the\n"
    "copy and Ctrl+C leaves without a mark. With standard input piped, FILE is\n"
    "sent as Morse code to its end and the copy is read from standard input as\n"
    "typed.\n"
    "\n"
    "  --wpm N          character speed, 5 to 60 (20)\n"
    "  --farnsworth N   effective speed, 5 to the character speed\n"
    "  --tone HZ        tone in Hz, 300 to 1500 (600)\n"
    "  --max-errors N   errors allowed (default 5 % of the characters)\n"
    "  --sheet OUT      write the marked sheet to OUT as well\n"
    "  --no-history     add no line to the history\n"
    "\n"
    "Exit status: 0 passed, 1 not passed, 2 trouble, 130 break key.\n");

struct CopyArguments {
  unsigned wpm = 20;
  unsigned effective_wpm = 0;  // 0: the character speed
  unsigned tone_hz = 600;
  int max_errors = -1;
  bool history = true;
  const char* sheet = nullptr;
  const char* file = nullptr;
};

int refuse(const char* what, const char* argument) { return refuse_argument("copy", what, argument); }

// 0 when read; -1 after --help; else the status.
int read_arguments(int argc, const char* const* argv, CopyArguments& out) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    bool valued = std::strcmp(a, "--wpm") == 0 || std::strcmp(a, "--farnsworth") == 0 ||
                  std::strcmp(a, "--tone") == 0 || std::strcmp(a, "--max-errors") == 0 ||
                  std::strcmp(a, "--sheet") == 0;
    if (valued && i + 1 >= argc) return refuse(tr("a value is missing after"), a);
    unsigned count = 0;
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) return -1;
    if (std::strcmp(a, "--wpm") == 0) {
      if (!read_option_number(argv[++i], 5, 60, out.wpm)) return refuse(tr("--wpm takes 5 to 60, not"), argv[i]);
    } else if (std::strcmp(a, "--farnsworth") == 0) {
      if (!read_option_number(argv[++i], 5, 60, out.effective_wpm))
        return refuse(tr("--farnsworth takes 5 to 60, not"), argv[i]);
    } else if (std::strcmp(a, "--tone") == 0) {
      if (!read_option_number(argv[++i], 300, 1500, out.tone_hz))
        return refuse(tr("--tone takes 300 to 1500, not"), argv[i]);
    } else if (std::strcmp(a, "--max-errors") == 0) {
      if (!read_option_number(argv[++i], 0, 100000, count)) return refuse(tr("not a count of errors:"), argv[i]);
      out.max_errors = static_cast<int>(count);
    } else if (std::strcmp(a, "--sheet") == 0) {
      out.sheet = argv[++i];
    } else if (std::strcmp(a, "--no-history") == 0) {
      out.history = false;
    } else if (a[0] == '-' && a[1] != '\0') {
      return refuse(tr("unknown option"), a);
    } else if (out.file == nullptr) {
      out.file = a;
    } else {
      return refuse(tr("unexpected argument"), a);
    }
  }
  if (out.file == nullptr) return refuse(tr("FILE is needed, after"), argv[argc - 1]);
  if (std::strcmp(out.file, "-") == 0) return refuse(tr("FILE cannot be standard input:"), out.file);
  if (out.effective_wpm == 0) out.effective_wpm = out.wpm;
  if (out.effective_wpm > out.wpm) return refuse(tr("--farnsworth cannot be above --wpm:"), "--farnsworth");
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
    complain("copy", tr("FILE cannot be read for its sound"));
    return false;
  }
  ByteInput input{read_stream, rewind_stream, file};
  check = check_text(input, morse_timing(SAMPLE_RATE, arguments.wpm, arguments.effective_wpm));
  if (check.result != TextCheckResult::ok || !rewind_stream(file)) {
    complain("copy", tr("FILE cannot be sent as Morse code: see 'dorva play FILE'"));
    std::fclose(file);
    return false;
  }
  MorseSound sound{SAMPLE_RATE, arguments.wpm, arguments.effective_wpm, arguments.tone_hz, 20};
  morse_stream_start(state.stream, input, check.encoding, sound, check.samples, check.groups);
  return true;
}

// A copy piped in as it would be typed: Backspace (08h, 7Fh) takes back a
// character, Esc (1Bh) the group being typed, Ctrl+D (04h) ends the copy.
std::size_t apply_typed_bytes(std::uint8_t* bytes, std::size_t length) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < length; ++i) {
    std::uint8_t byte = bytes[i];
    if (byte == 0x04) break;
    if (byte == 0x08 || byte == 0x7F) {
      // A whole UTF-8 character goes: its continuation bytes and its lead.
      while (kept > 0 && (bytes[kept - 1] & 0xC0) == 0x80) --kept;
      if (kept > 0 && bytes[kept - 1] != ' ') --kept;
    } else if (byte == 0x1B) {
      while (kept > 0 && bytes[kept - 1] != ' ') --kept;
    } else if (byte == '\t' || byte == '\r' || byte == '\n' || byte == ' ') {
      bytes[kept++] = ' ';
    } else if (byte >= 0x20) {
      bytes[kept++] = byte;
    }
  }
  return kept;
}

// Standard input piped: the sound first, then the copy that was piped in.
int take_piped_copy() {
  SampleSource source = morse_sample_source(state.stream);
  LivePlayResult result = play_live(source);
  if (result.end == LivePlayEnd::interrupted) return STATUS_BREAK;
  if (result.end == LivePlayEnd::no_sound || result.end == LivePlayEnd::write_failed) {
    // The live player's message is a whole line of its own.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", result.message);
    complain("copy", tr("the sound was not played; the copy is marked all the same"));
  }
  std::size_t length = 0;
  WholeFileRead read = read_whole_file("-", state.typed, sizeof state.typed, length);
  if (!read.ok) {
    complain("copy", read.too_long ? tr("the copy on standard input is longer than 65536 bytes")
                                   : tr("the copy cannot be read from standard input"));
    return STATUS_TROUBLE;
  }
  length = apply_typed_bytes(state.typed, length);
  if (read_signs(state.typed, length, MAX_COPIED_SIGNS, state.work.copied).trouble != ReadTrouble::none) {
    complain("copy", tr("the copy holds more than 2048 characters"));
    return STATUS_TROUBLE;
  }
  return STATUS_PASSED;
}

}  // namespace

int run_copy(int argc, const char* const* argv) {
  CopyArguments arguments;
  int refused = read_arguments(argc, argv, arguments);
  if (refused == -1) {
    std::fputs(tr(USAGE), stdout);
    return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
  }
  if (refused != 0) return refused;
  MarkingWork& work = state.work;
  WholeFileRead read = read_whole_file(arguments.file, work.file_bytes, MAX_TEXT_BYTES, work.file_length);
  ReadTrouble trouble =
      read.ok ? read_signs(work.file_bytes, work.file_length, MAX_SENT_SIGNS, work.sent).trouble : ReadTrouble::none;
  if (!read.ok || trouble != ReadTrouble::none || work.sent.count == 0) {
    complain("copy", !read.ok ? tr("FILE cannot be read")
                              : tr("FILE is not a practice file dorva can mark (see 'dorva check')"));
    return STATUS_TROUBLE;
  }
  std::FILE* file = nullptr;
  TextCheck check{};
  if (!start_sound(arguments, file, check)) return STATUS_TROUBLE;
  int taken = 0;
  if (input_is_typed_at_terminal()) {
    CopyScreenStart start{arguments.file, arguments.wpm, arguments.effective_wpm,
                          check.groups,   &state.sound,  check.samples};
    copy_sound_start(state.sound, morse_sample_source(state.stream));
    taken = take_typed_copy(state.screen, start, work.copied);
  } else {
    taken = take_piped_copy();
  }
  std::fclose(file);
  if (taken != STATUS_PASSED) return taken;
  mark_signs(work, arguments.max_errors);
  MarkOutputs outputs{"copy",
                      arguments.file,
                      nullptr,
                      arguments.sheet,
                      false,
                      arguments.history,
                      static_cast<int>(arguments.effective_wpm)};
  int status = put_mark_outputs(work, outputs);
  // The sheet stays on the terminal until a key says it has been read.
  if (input_is_typed_at_terminal()) wait_for_closing_key(tr_sheet(CLOSING_PROMPT));
  return status;
}

}  // namespace dorva

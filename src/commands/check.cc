#include "commands/check.h"

#include <cstdio>
#include <cstring>

#include "commands/mark_output.h"
#include "commands/option_number.h"
#include "marking/copy_reader.h"
#include "marking/marking_work.h"
#include "marking/text_out.h"
#include "morse/text_check.h"
#include "platform/files/input_file.h"
#include "platform/terminal/sheet_output.h"
#include "platform/terminal/terminal_job.h"

namespace dorva {
namespace {

constexpr char USAGE[] =
    "Usage: dorva check [--max-errors N] [--json] [--sheet OUT] [--encoding NAME]\n"
    "                   [--no-history] FILE COPY\n"
    "Marks COPY, an operator's copy of the practice file FILE (COPY '-' is standard\n"
    "input), by the fewest wrong, missed and extra characters, blanks aside.\n"
    "\n"
    "  --max-errors N  errors allowed (default 5 % of the characters, rounded down)\n"
    "  --json          the mark as one JSON object instead of the sheet\n"
    "  --sheet OUT     write the sheet to the file OUT as well\n"
    "  --encoding NAME how COPY is read: utf-8, utf-16, cp437 or cp1252 (by\n"
    "                  default found from COPY itself)\n"
    "  --no-history    add no line to the history (see 'dorva stats')\n"
    "\n"
    "A character not received may be left out or written as '*'.\n"
    "Exit status: 0 passed, 1 not passed, 2 trouble, 130 break key.\n";

struct CheckArguments {
  int max_errors = -1;
  bool json = false;
  bool history = true;
  const char* sheet = nullptr;
  const char* file = nullptr;
  const char* copy = nullptr;
  EncodingChoice encoding = EncodingChoice::automatic;
};

int refuse(const char* what, const char* argument) { return refuse_argument("check", what, argument); }

// 0 when the arguments are read; else the status to end with (-1: --help shown).
int read_arguments(int argc, const char* const* argv, CheckArguments& out) {
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    bool takes_value = std::strcmp(argument, "--max-errors") == 0 || std::strcmp(argument, "--sheet") == 0 ||
                       std::strcmp(argument, "--encoding") == 0;
    if (takes_value && i + 1 >= argc) return refuse("a value is missing after", argument);
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      return -1;
    } else if (std::strcmp(argument, "--max-errors") == 0) {
      unsigned count = 0;
      if (!read_option_number(argv[++i], 0, 100000, count)) return refuse("not a count of errors:", argv[i]);
      out.max_errors = static_cast<int>(count);
    } else if (std::strcmp(argument, "--sheet") == 0) {
      out.sheet = argv[++i];
    } else if (std::strcmp(argument, "--encoding") == 0) {
      if (!read_encoding_choice(argv[++i], out.encoding)) {
        return refuse("--encoding takes utf-8, utf-16, cp437 or cp1252, not", argv[i]);
      }
    } else if (std::strcmp(argument, "--json") == 0) {
      out.json = true;
    } else if (std::strcmp(argument, "--no-history") == 0) {
      out.history = false;
    } else if (argument[0] == '-' && argument[1] != '\0') {
      return refuse("unknown option", argument);
    } else if (out.file == nullptr) {
      out.file = argument;
    } else if (out.copy == nullptr) {
      out.copy = argument;
    } else {
      return refuse("unexpected argument", argument);
    }
  }
  if (out.copy == nullptr) return refuse("FILE and COPY are needed, after", argv[argc - 1]);
  if (std::strcmp(out.file, "-") == 0) return refuse("FILE cannot be standard input:", out.file);
  return 0;
}

// Reads FILE, or COPY once FILE's signs are read, into signs; false after
// its line on standard error. FILE is read as play would send it, COPY as
// `choice` says or as its bytes and FILE's alphabet decide.
bool read_text(const char* path, TextRole role, EncodingChoice choice, MarkingWork& work) {
  bool sent = role == TextRole::sent;
  std::uint8_t* bytes = sent ? work.file_bytes : work.copy_bytes;
  std::size_t& length = sent ? work.file_length : work.copy_length;
  TextEncoding& encoding = sent ? work.file_encoding : work.copy_encoding;
  char text[600];
  TextOut line{text, sizeof text - 1};
  put_char(line, '\'');
  put_shown_name(line, std::strcmp(path, "-") == 0 ? "standard input" : path, 200);
  put(line, "' ");
  // Typed at the terminal, the copy gets one line saying how to end it.
  if (std::strcmp(path, "-") == 0 && standard_input_is_terminal()) {
    char hint[120];
    std::snprintf(hint, sizeof hint, "type the copy, then %s to end it", END_OF_INPUT_KEYS);
    complain("check", hint);
  }
  WholeFileRead read = read_whole_file(path, bytes, MAX_TEXT_BYTES, length);
  ReadTrouble trouble = read.too_long ? ReadTrouble::too_large : ReadTrouble::none;
  if (read.ok) {
    encoding = sent ? sent_text_encoding(bytes, length, choice) : copy_text_encoding(bytes, length, choice, work.sent);
    trouble = read_signs(bytes, length, role, encoding, sent ? work.sent : work.copied);
  }
  if (trouble == ReadTrouble::none && read.ok) return true;
  switch (trouble) {
    case ReadTrouble::none:
      put(line, "cannot be read: ");
      put(line, read.reason);
      break;
    case ReadTrouble::too_large:
      put(line, "holds more than ");
      put_number(line, static_cast<long long>(MAX_TEXT_CHARACTERS));
      put(line, " characters, blanks and line ends included");
      break;
    case ReadTrouble::too_long:
      put(line, "holds more than ");
      put_number(line, sent ? MAX_SENT_SIGNS : MAX_COPIED_SIGNS);
      put(line, " characters");
      break;
    case ReadTrouble::not_text: put(line, "is not text: it holds control characters"); break;
    case ReadTrouble::not_decoded:
      put(line, "is not ");
      put(line, encoding_name(encoding));
      put(line, " text");
      break;
  }
  text[line.length] = '\0';
  complain("check", text);
  return false;
}

MarkingWork work;

}  // namespace

int run_check(int argc, const char* const* argv) {
  CheckArguments arguments;
  int refused = read_arguments(argc, argv, arguments);
  if (refused == -1) {
    std::fputs(USAGE, stdout);
    return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
  }
  if (refused != 0) return refused;
  if (!sheet_path_allowed("check", arguments.sheet, arguments.file, arguments.copy)) return STATUS_TROUBLE;
  if (!read_text(arguments.file, TextRole::sent, EncodingChoice::automatic, work) ||
      !read_text(arguments.copy, TextRole::copied, arguments.encoding, work)) {
    return STATUS_TROUBLE;
  }
  if (work.sent.count == 0) {
    complain("check", "FILE holds no groups to mark");
    return STATUS_TROUBLE;
  }
  mark_signs(work, arguments.max_errors);
  MarkOutputs outputs{"check", arguments.file, arguments.copy, arguments.sheet, arguments.json, arguments.history, 0,
                      0};
  return put_mark_outputs(work, outputs);
}

}  // namespace dorva

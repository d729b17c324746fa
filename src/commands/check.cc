#include "commands/check.h"

#include <cstdio>
#include <cstring>

#include "commands/error_line.h"
#include "commands/mark_output.h"
#include "commands/option_number.h"
#include "marking/copy_reader.h"
#include "marking/marking_work.h"
#include "marking/text_out.h"
#include "platform/language.h"
#include "platform/whole_file.h"

namespace dorva {
namespace {

constexpr const char* USAGE = tr_noop(
    // Shown as it is, not a printf format. xgettext:no-c-format
    "Usage: dorva check [--max-errors N] [--json] [--sheet OUT] [--no-history] FILE COPY\n"
    "Marks COPY, an operator's copy of the practice file FILE (COPY '-' is standard\n"
    "input), by the fewest wrong, missed and extra characters, blanks aside.\n"
    "\n"
    "  --max-errors N  errors allowed (default 5 % of the characters, rounded down)\n"
    "  --json          the mark as one JSON object instead of the sheet\n"
    "  --sheet OUT     write the sheet to the file OUT as well\n"
    "  --no-history    add no line to the history (see 'dorva stats')\n"
    "\n"
    "A character not received may be left out or written as '*'.\n"
    "Exit status: 0 passed, 1 not passed, 2 trouble, 130 break key.\n");

struct CheckArguments {
  int max_errors = -1;
  bool json = false;
  bool history = true;
  const char* sheet = nullptr;
  const char* file = nullptr;
  const char* copy = nullptr;
};

int refuse(const char* what, const char* argument) { return refuse_argument("check", what, argument); }

// 0 when the arguments are read; else the status to end with (-1: --help shown).
int read_arguments(int argc, const char* const* argv, CheckArguments& out) {
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    bool takes_value = std::strcmp(argument, "--max-errors") == 0 || std::strcmp(argument, "--sheet") == 0;
    if (takes_value && i + 1 >= argc) return refuse(tr("a value is missing after"), argument);
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      return -1;
    } else if (std::strcmp(argument, "--max-errors") == 0) {
      unsigned count = 0;
      if (!read_option_number(argv[++i], 0, 100000, count)) return refuse(tr("not a count of errors:"), argv[i]);
      out.max_errors = static_cast<int>(count);
    } else if (std::strcmp(argument, "--sheet") == 0) {
      out.sheet = argv[++i];
    } else if (std::strcmp(argument, "--json") == 0) {
      out.json = true;
    } else if (std::strcmp(argument, "--no-history") == 0) {
      out.history = false;
    } else if (argument[0] == '-' && argument[1] != '\0') {
      return refuse(tr("unknown option"), argument);
    } else if (out.file == nullptr) {
      out.file = argument;
    } else if (out.copy == nullptr) {
      out.copy = argument;
    } else {
      return refuse(tr("unexpected argument"), argument);
    }
  }
  if (out.copy == nullptr) return refuse(tr("FILE and COPY are needed, after"), argv[argc - 1]);
  if (std::strcmp(out.file, "-") == 0) return refuse(tr("FILE cannot be standard input:"), out.file);
  return 0;
}

// Reads one text into signs; false after its line on standard error.
bool read_text(const char* path, std::uint8_t* bytes, std::size_t& length, int limit, Signs& signs) {
  WholeFileRead read = read_whole_file(path, bytes, MAX_TEXT_BYTES, length);
  ReadTrouble trouble = ReadTrouble::none;
  if (read.ok) trouble = read_signs(bytes, length, limit, signs).trouble;
  if (read.ok && trouble == ReadTrouble::none) return true;
  char name_bytes[400];
  TextOut name{name_bytes, sizeof name_bytes - 1};
  put_shown_name(name, std::strcmp(path, "-") == 0 ? tr("standard input") : path, 200);
  name_bytes[name.length] = '\0';
  if (!read.ok && !read.too_long) {
    error_line(tr("dorva check: '%s' cannot be read: %s"), name_bytes, read.reason);
  } else if (read.too_long) {
    error_line(tr("dorva check: '%s' is longer than 65536 bytes"), name_bytes);
  } else if (trouble == ReadTrouble::too_long) {
    error_line(tr("dorva check: '%s' holds more than %d characters"), name_bytes, limit);
  } else {
    error_line(tr("dorva check: '%s' is not text: it holds control characters"), name_bytes);
  }
  return false;
}

MarkingWork work;

}  // namespace

int run_check(int argc, const char* const* argv) {
  CheckArguments arguments;
  int refused = read_arguments(argc, argv, arguments);
  if (refused == -1) {
    std::fputs(tr(USAGE), stdout);
    return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
  }
  if (refused != 0) return refused;
  if (!read_text(arguments.file, work.file_bytes, work.file_length, MAX_SENT_SIGNS, work.sent) ||
      !read_text(arguments.copy, work.copy_bytes, work.copy_length, MAX_COPIED_SIGNS, work.copied)) {
    return STATUS_TROUBLE;
  }
  if (work.sent.count == 0) {
    complain("check", tr("FILE holds no groups to mark"));
    return STATUS_TROUBLE;
  }
  mark_signs(work, arguments.max_errors);
  MarkOutputs outputs{"check", arguments.file, arguments.copy, arguments.sheet, arguments.json, arguments.history, 0};
  return put_mark_outputs(work, outputs);
}

}  // namespace dorva

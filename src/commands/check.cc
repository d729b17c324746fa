/*
 * Marks a finished copy against a practice file and ends with the status the mark gives.
 * check_command parses the command line into CheckArguments, then fills the shared MarkingWork in
 * a fixed order: read_file sets the signs sent, and read_copy the signs copied, whose encoding is
 * chosen with the sent signs at hand. mark_signs then compares the two and put_mark_outputs
 * reports the result. A step that fails prints its line on standard error and ends the run before
 * anything is marked.
 */
#include "commands/check.h"

#include <cstdio>
#include <cstring>

#include "commands/error_line.h"
#include "commands/mark_output.h"
#include "commands/play_options.h"
#include "marking/copy_reader.h"
#include "marking/marking_work.h"
#include "marking/practice_text.h"
#include "marking/text_out.h"
#include "morse/morse_timing.h"
#include "platform/files/input_file.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_job.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

// tr_noop leaves the text untranslated in this constant; the translation is looked up by tr(USAGE)
// when the help is printed.
constexpr const char* USAGE = tr_noop(
    // Shown as it is, not a printf format. xgettext:no-c-format
    "Usage: dorva check [--max-errors N | --rules NAME] [--json] [--sheet OUT]\n"
    "                   [--encoding NAME] [--strict] [--no-history] FILE COPY\n"
    "Marks COPY, an operator's copy of the practice file FILE (COPY '-' is standard\n"
    "input), by the fewest wrong, missed and extra characters, blanks aside.\n"
    "\n"
    "  --max-errors N  errors allowed (default 5 % of the characters, rounded down)\n"
    "  --rules NAME    mark by a receiving test's rule: it, fcc1, fcc13, fcc20,\n"
    "                  rsgb or nzart (see 'dorva exam --help')\n"
    "  --json          the mark as one JSON object instead of the sheet\n"
    "  --sheet OUT     write the sheet to the file OUT as well\n"
    "  --encoding NAME how COPY is read: utf-8, utf-16, cp437 or cp1252 (by\n"
    "                  default found from COPY itself)\n"
    "  --strict        refuse FILE when it holds a character that has no Morse\n"
    "                  code (but '#'), instead of leaving it out of the mark\n"
    "  --no-history    add no line to the history (see 'dorva stats')\n"
    "\n"
    "A character not received may be left out or written as '*'.\n"
    "Exit status: 0 passed, 1 not passed, 2 trouble, 130 break key.\n");

// The MarkOptions base brings the error limit, rule, sheet, JSON and history settings, so
// take_mark_option can fill this object directly. A null file or copy means that operand has not
// been given yet.
struct CheckArguments : MarkOptions {
  const char* file = nullptr;
  const char* copy = nullptr;
  // Applies to COPY alone: read_file always passes automatic for FILE, whatever --encoding says.
  EncodingChoice encoding = EncodingChoice::automatic;
  bool strict = false;
};

// An option added here also needs a reader: take_argument handles ENCODING and STRICT itself and
// hands each of the others to take_mark_option.
constexpr OptionEntry CHECK_OPTIONS[] = {MAX_ERRORS_OPTION, JSON_OPTION,  SHEET_OPTION, NO_HISTORY_OPTION,
                                         ENCODING_OPTION,   RULES_OPTION, STRICT_OPTION};

// Takes one option or operand of check; false, the phrase in `why`, to refuse it.
bool take_argument(const OptionItem& item, CheckArguments& out, Refusal& why) {
  // The conditional picks the member itself, not a copy of its value, so operands fill file first
  // and copy second: "check a.txt b.txt" gives file a.txt and copy b.txt. Once file is set, each
  // further operand is directed at copy.
  if (item.kind == OptionItemKind::OPERAND) return take_operand(item, out.file == nullptr ? out.file : out.copy, why);
  if (item.option == SOUND_ENCODING) {
    if (read_encoding_choice(item.value, out.encoding)) return true;
    say_refusal(why, tr("--encoding wants utf-8, utf-16, cp437 or cp1252, not '%s'"), item.value);
    return false;
  }
  if (item.option == SOUND_STRICT) return out.strict = true;
  return take_mark_option(item, out, why) != MarkOptionTaken::REFUSED;
}

// 0 when the arguments are read; else the status to end with (-1: --help shown).
int read_arguments(int argc, const char* const* argv, CheckArguments& out) {
  Refusal why{};
  auto take = [&out](const OptionItem& item, Refusal& refusal) { return take_argument(item, out, refusal); };
  // Help and refused options return here, before the operands are tested, so "dorva check --help"
  // works without FILE and COPY.
  if (int status = arguments_status("check", read_command_line(argc, argv, CHECK_OPTIONS, why, take), why)) {
    return status;
  }
  // Operands fill in order, so a missing copy covers both cases, and past this test file cannot be
  // null for strcmp below. With both missing, the phrase has no %s and the empty argument goes
  // unused.
  if (out.copy == nullptr) {
    say_refusal(why, out.file == nullptr ? tr("FILE and COPY are needed") : tr("COPY is needed after '%s'"),
                out.file == nullptr ? "" : out.file);
    return refuse_line("check", why.text);
  }
  if (std::strcmp(out.file, "-") == 0) return refuse_line("check", tr("FILE cannot be standard input"));
  return 0;
}

// The line for a text that could not be read or taken as signs.
void complain_text(const char* path, ReadTrouble trouble, const char* reason, TextEncoding encoding, bool sent) {
  char text[600];
  // One byte is held back from the writer so that the terminating zero put at line.length still
  // fits when the line fills the buffer.
  TextOut line{text, sizeof text - 1};
  put_char(line, '\'');
  put_shown_name(line, std::strcmp(path, "-") == 0 ? tr("standard input") : path, 200);
  put(line, "' ");
  char why[300];
  switch (trouble) {
    // Neither caller passes none: read_file returns before that, and read_copy turns it into
    // unreadable. The shared case still leaves `why` filled for every value listed.
    case ReadTrouble::none:
    case ReadTrouble::unreadable: std::snprintf(why, sizeof why, tr("cannot be read: %s"), reason); break;
    case ReadTrouble::too_large:
      std::snprintf(why, sizeof why, tr("holds more than %llu characters, blanks and line ends included"),
                    static_cast<unsigned long long>(MAX_TEXT_CHARACTERS));
      break;
    case ReadTrouble::too_long:
      std::snprintf(why, sizeof why, tr("holds more than %d characters"), sent ? MAX_SENT_SIGNS : MAX_COPIED_SIGNS);
      break;
    case ReadTrouble::not_text:
      std::snprintf(why, sizeof why, "%s", tr("is not text: it holds control characters"));
      break;
    case ReadTrouble::not_decoded: std::snprintf(why, sizeof why, tr("is not %s text"), encoding_name(encoding)); break;
  }
  put(line, why);
  text[line.length] = '\0';
  complain("check", text);
}

// Reads FILE as copy and play send it; false after its line on standard error.
bool read_file(const char* path, MarkingWork& work) {
  char reason[120] = "";
  // The timing only counts the samples, which check does not need.
  ReadTrouble trouble = read_practice_text(path, EncodingChoice::automatic, morse_timing(8000, 20, 20), work.file,
                                           work.sent, reason, sizeof reason);
  if (trouble == ReadTrouble::none) return true;
  complain_text(path, trouble, reason, work.file.encoding, true);
  return false;
}

// Reads COPY, once FILE's signs are read, as `choice` says or as its bytes
// and FILE's alphabet decide; false after its line on standard error.
bool read_copy(const char* path, EncodingChoice choice, MarkingWork& work) {
  // Typed at the terminal, the copy gets one line saying how to end it.
  if (std::strcmp(path, "-") == 0 && standard_input_is_terminal()) {
    char hint[120];
    std::snprintf(hint, sizeof hint, tr("type the copy, then %s to end it"), tr(END_OF_INPUT_KEYS));
    complain("check", hint);
  }
  WholeFileRead read = read_whole_file(path, work.copy_bytes, MAX_TEXT_BYTES, work.copy_length);
  // A file over MAX_TEXT_BYTES is reported by its size, not as a read error. Decoding waits for
  // read.ok, so an incomplete read is never taken as signs.
  ReadTrouble trouble = read.too_long ? ReadTrouble::too_large : ReadTrouble::none;
  if (read.ok) {
    work.copy_encoding = copy_text_encoding(work.copy_bytes, work.copy_length, choice, work.sent);
    trouble = read_signs(work.copy_bytes, work.copy_length, work.copy_encoding, work.copied);
  }
  if (trouble == ReadTrouble::none && read.ok) return true;
  // A read that failed for a reason other than length still has none here. For a COPY that does
  // not exist, ok and too_long are both false, so it becomes unreadable and the line carries
  // read.reason.
  if (trouble == ReadTrouble::none) trouble = ReadTrouble::unreadable;
  complain_text(path, trouble, read.reason, work.copy_encoding, false);
  return false;
}

// The one state all steps work on, passed by reference to the readers above; being static, it
// takes no room on the stack.
MarkingWork work;

}  // namespace

int check_command(int argc, const char* const* argv) {
  CheckArguments arguments;
  int refused = read_arguments(argc, argv, arguments);
  // -1 is an internal mark for --help and must not leave as an exit status. The flush makes a
  // failed write, such as to a full disk, end with STATUS_TROUBLE instead of 0.
  if (refused == -1) {
    std::fputs(tr(USAGE), stdout);
    return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
  }
  if (refused != 0) return refused;
  // Settled before either text is read, so a refused sheet path costs the operator no typing when
  // COPY is the terminal.
  if (!sheet_path_allowed("check", arguments.sheet, arguments.file, arguments.copy)) return STATUS_TROUBLE;
  // The order matters twice: read_copy uses work.sent, and when FILE fails the || stops before the
  // operator is asked to type a copy.
  if (!read_file(arguments.file, work) || !read_copy(arguments.copy, arguments.encoding, work)) {
    return STATUS_TROUBLE;
  }
  if (work.sent.count == 0) {
    complain("check", tr("FILE holds no groups to mark"));
    return STATUS_TROUBLE;
  }
  if (arguments.strict && work.file.check.foreign_left_out > 0) {
    complain("check", tr("FILE holds a character without a Morse code: see 'dorva play --strict FILE'"));
    return STATUS_TROUBLE;
  }
  mark_signs(work, arguments.max_errors, arguments.rule);
  // The two zeros stand where copy gives its effective and character speeds, as check sends
  // nothing. The group counts and band texts that copy adds after them are left to their defaults.
  MarkOutputs outputs{"check", arguments.file, arguments.copy, arguments.sheet, arguments.json, arguments.history, 0,
                      0};
  return put_mark_outputs(work, outputs);
}

}  // namespace dorva

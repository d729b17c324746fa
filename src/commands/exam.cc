/*
 * Runs a mock receiving test from command line to exit status. The arguments are read into one
 * structure, NAME is looked up as a rule, and the rule settles the speed and the kind of text. The
 * text is drawn from a seed straight into the work area shared with the copy command, parsed
 * there, and the copy is then taken and marked by that command's code. The same seed, rule and
 * speed are what a text is made from, so the seed is settled before any writing.
 */
#include "commands/exam.h"

#include <cstdio>
#include <cstring>

#include "commands/copy.h"
#include "commands/error_line.h"
#include "commands/exit_status.h"
#include "commands/mark_output.h"
#include "commands/play_options.h"
#include "generation/exam_text.h"
#include "generation/group_text.h"
#include "generation/practice_constants.h"
#include "marking/exam_rules.h"
#include "marking/practice_text.h"
#include "marking/text_out.h"
#include "morse/morse_stream.h"
#include "morse/morse_timing.h"
#include "platform/process/clock.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

// Held untranslated as a constant; exam_command passes it through tr when it prints it. The ranges
// are typed out here, so a change to SEED_LIMIT or to a rule's speeds must be made here too.
constexpr const char* USAGE = tr_noop(
    "Usage: dorva exam [--seed N] [--wpm N] [--tone HZ] [--volume DB] [--json]\n"
    "                  [--sheet OUT] [--no-history] NAME\n"
    "Holds a mock receiving test: sends the test's text at its speed without\n"
    "showing it, takes your copy as 'dorva copy' does, and marks it by the test's\n"
    "rule. NAME is one of:\n"
    "\n"
    "  it      the Italian test: 240 characters in groups of five letters or five\n"
    "          figures at 40 characters a minute; at most 12 errors, a group\n"
    "          counting two at most, an extra group two\n"
    "  fcc1    the US Element 1: a contact of about 5 minutes at 5 words a\n"
    "          minute; 25 characters in a row right, figures, punctuation and\n"
    "          prosigns counting two\n"
    "  fcc13   Element 1B: as fcc1 at 13 words a minute, 65 in a row\n"
    "  fcc20   Element 1C: as fcc1 at 20 words a minute, 100 in a row\n"
    "  rsgb    the British test: 3 minutes of plain text, then 1 minute of\n"
    "          five-figure groups; at most 4 errors in the text and 3 in the figures\n"
    "  nzart   the New Zealand test: 3 minutes of plain text at 5 words a minute;\n"
    "          at most 4 errors\n"
    "\n"
    "  --seed N      draw the text from the number N, 0 to 8639999 (by default\n"
    "                from the clock)\n"
    "  --wpm N       rsgb's speed, 5 to 30 (12); the other tests have their own\n"
    "  --tone HZ     tone in Hz, 300 to 1500 (600)\n"
    "  --volume DB   the tone's peak in dB below full scale, 0 to 60 (6)\n"
    "  --json        the mark as one JSON object instead of the sheet\n"
    "  --sheet OUT   write the marked sheet to OUT as well\n"
    "  --no-history  add no line to the history\n"
    "\n"
    "Exit status: 0 passed, 1 not passed, 2 trouble, 130 break key.\n");

enum ExamOptionId { EXAM_SEED = 80, EXAM_WPM };

// A seed is a time of day in hundredths of a second, as the dialogue's draws
// read the clock: each one draws a text of its own.
constexpr unsigned SEED_LIMIT = 8639999;

// An id listed here must be handled in take_argument, either by a case of its own or by the shared
// sound and mark readers its default branch calls.
constexpr OptionEntry EXAM_OPTIONS[] = {
    {"--seed", OptionValue::REQUIRED, EXAM_SEED},
    {"--wpm", OptionValue::REQUIRED, EXAM_WPM},
    TONE_OPTION,
    VOLUME_OPTION,
    JSON_OPTION,
    SHEET_OPTION,
    NO_HISTORY_OPTION,
};

struct ExamArguments : SoundOptions, MarkOptions {
  const char* name = nullptr;  // the rule's, as given
  unsigned seed = 0;
  // Needed beside seed because 0 is itself a seed the user may give.
  bool seed_given = false;
  unsigned wpm_given = 0;  // 0: not given
};

bool take_argument(const OptionItem& item, ExamArguments& out, Refusal& why) {
  if (item.kind == OptionItemKind::OPERAND) return take_operand(item, out.name, why);
  switch (item.option) {
    case EXAM_SEED: out.seed_given = true; return read_number_value(item, 0, SEED_LIMIT, out.seed, why);
    // Only a wide range is checked here, since NAME may come after --wpm; read_arguments applies
    // the rule's own limits. The lower bound of 5 keeps 0 free to mean not given.
    case EXAM_WPM: return read_number_value(item, 5, 60, out.wpm_given, why);
    default:
      // An item that the sound options do not refuse is offered to the mark options as well; a
      // refusal by either one stops the reading.
      return take_sound_option(item, out, why) != SoundOptionTaken::REFUSED &&
             take_mark_option(item, out, why) != MarkOptionTaken::REFUSED;
  }
}

// 0 when read; -1 after --help; else the status.
int read_arguments(int argc, const char* const* argv, ExamArguments& out) {
  // Only the sound part is assigned, and before the line is read, so that options given by the
  // user replace the defaults.
  static_cast<SoundOptions&>(out) = default_sound_options();
  Refusal why{};
  auto take = [&out](const OptionItem& item, Refusal& refusal) { return take_argument(item, out, refusal); };
  if (int status = arguments_status("exam", read_command_line(argc, argv, EXAM_OPTIONS, why, take), why)) {
    return status;
  }
  if (out.name == nullptr) return refuse_line("exam", tr("NAME is needed: it, fcc1, fcc13, fcc20, rsgb or nzart"));
  out.rule = find_exam_rule(out.name);
  if (out.rule == nullptr) {
    say_refusal(why, tr("there is no test '%s': NAME is it, fcc1, fcc13, fcc20, rsgb or nzart"), out.name);
    return refuse_line("exam", why.text);
  }
  const ExamRule& rule = *out.rule;
  unsigned wpm = static_cast<unsigned>(rule.wpm);
  if (out.wpm_given != 0) {
    char given[16];
    std::snprintf(given, sizeof given, "%u", out.wpm_given);
    // A most_wpm of 0 marks a rule with a fixed speed, for which any --wpm is refused, even one
    // equal to that speed.
    if (rule.most_wpm == 0) {
      say_refusal(why, tr("--wpm is not for the test '%s': it is sent at its own speed"), out.name);
      return refuse_line("exam", why.text);
    }
    if (out.wpm_given < static_cast<unsigned>(rule.least_wpm) || out.wpm_given > static_cast<unsigned>(rule.most_wpm)) {
      say_refusal(why, tr("--wpm wants a whole number from 5 to 30 for the test '%s', not '%s'"), out.name, given);
      return refuse_line("exam", why.text);
    }
    wpm = out.wpm_given;
  }
  // Both speeds are set alike, replacing the defaults, whether the speed came from the rule or
  // from --wpm.
  out.wpm = out.effective_wpm = wpm;
  return 0;
}

// The clock's reading in hundredths of a second, as the dialogue's draws
// take it.
unsigned clock_seed() {
  TimeOfDay now = system_clock().time_of_day();
  return static_cast<unsigned>(((now.hours * 60 + now.minutes) * 60 + now.seconds) * 100 + now.hundredths);
}

// The test's text, by its rule, in the practice file's lines.
void write_test_text(const ExamRule& rule, unsigned wpm, std::uint32_t seed, TextOut& out) {
  switch (rule.text) {
    case RuleText::EXAM_GROUPS: write_exam_groups(out, DEFAULT_NUMBER_GROUPS, seed); break;
    case RuleText::CONTACT: write_contact_text(out, rule.minutes, static_cast<int>(wpm), seed); break;
    case RuleText::PLAIN_THEN_FIGURES:
      write_plain_text(out, rule.minutes, static_cast<int>(wpm), seed);
      // Appended to the same output after the plain text, and drawn from the next number rather
      // than the same one. With the largest seed that is 8640000, which still fits the type.
      write_figure_groups(out, rule.figure_minutes, static_cast<int>(wpm), seed + 1);
      break;
    case RuleText::PLAIN: write_plain_text(out, rule.minutes, static_cast<int>(wpm), seed); break;
  }
}

}  // namespace

int exam_command(int argc, const char* const* argv) {
  ExamArguments arguments;
  int refused = read_arguments(argc, argv, arguments);
  if (refused == -1) {
    std::fputs(tr(USAGE), stdout);
    return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
  }
  if (refused != 0) return refused;
  // Checked before the text is made and sent, so a sheet path that is not allowed costs the
  // learner no finished copy.
  if (!sheet_path_allowed("exam", arguments.sheet, nullptr, nullptr)) return STATUS_TROUBLE;
  const ExamRule& rule = *arguments.rule;
  MarkingWork& work = copy_work();
  // The text is written directly into the work area's file bytes, as if a practice file had been
  // read. The length has to be stored afterwards, before take_practice_text parses the bytes into
  // work.sent.
  TextOut text{reinterpret_cast<char*>(work.file.bytes), sizeof work.file.bytes};
  write_test_text(rule, arguments.wpm, arguments.seed_given ? arguments.seed : clock_seed(), text);
  work.file.length = text.length;
  take_practice_text(EncodingChoice::utf8, morse_timing(SAMPLE_RATE, arguments.wpm, arguments.effective_wpm), work.file,
                     work.sent);
  // "exam it": what the screen, the sheet and the history call the test.
  char name[32];
  // The rule's name is printed with its size, as data() alone promises no terminator.
  std::snprintf(name, sizeof name, "exam %.*s", static_cast<int>(rule.name.size()), rule.name.data());
  // The request carries no text: what was sent stays in the work area filled above, so that must
  // be complete before this call.
  return take_and_mark_copy(CopyRequest{"exam", name, arguments, arguments});
}

}  // namespace dorva

/*
 * Shows the closing screen: a block between two rules with the total, some lines chosen by the
 * mode's kind and the output file's name. A mode fills the PracticeSummary, and end_with_summary
 * prints it and then ends the program. The figures come from that struct alone; the written file
 * is not read back.
 */
#include "dialogue/summary.h"

#include "generation/practice_constants.h"
#include "services/console.h"
#include "services/program_end.h"
#include "services/run.h"

namespace dorva {
namespace {

// Three blanks, then 46 double horizontal lines (\xCD, ═).
constexpr Text SUMMARY_RULE =
    "   \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
// Typed text, not computed: it has to agree with TOTAL_GROUPS, from which the exam's letter count
// is taken.
constexpr Text SUMMARY_TOTAL_LINE = "     GRUPPI TOTALI :  48                ";
constexpr Text FILE_NAME_LABEL = "     NOME FILE DI USCITA:   ";
constexpr Text LETTER_GROUPS_LABEL = "     GRUPPI DI LETTERE  :   ";
constexpr Text DIGIT_GROUPS_LABEL = "     GRUPPI DI NUMERI   :   ";
constexpr Text LEARNING_HEADING = "     GRUPPI formati dai seguenti caratteri :   ";
constexpr Text SET_INDENT = "     ";
constexpr Text RANDOM_LINE_1 = "     SONO STATI CREATI DEI GRUPPI RANDOM";
constexpr Text RANDOM_LINE_2 = "     CON TUTTI I CARATTERI DI USO CORRENTE ...";

// A miscounted escape stops the build here: 3 + 46 bytes make 49.
static_assert(SUMMARY_RULE.size() == 49);

// Only EXAM reads `digit_groups` and only LEARNING reads `working_set`; the modes without them
// pass 0 and an Answer{}.
void show_kind_lines(Console& console, SummaryKind kind, std::int16_t digit_groups, Text working_set) {
  switch (kind) {
    case SummaryKind::EXAM:
      print_text(console, LETTER_GROUPS_LABEL);
      // The letter groups are what the number asked for leaves of 48: the default 8 shows 40.
      print_number_line(console, static_cast<std::int16_t>(TOTAL_GROUPS - digit_groups));
      print_text(console, DIGIT_GROUPS_LABEL);
      print_number_line(console, digit_groups);
      break;
    case SummaryKind::LEARNING:
      print_line(console, LEARNING_HEADING);
      print_text(console, SET_INDENT);
      print_line(console, working_set);
      break;
    case SummaryKind::RANDOM:
      print_line(console, "");
      print_line(console, RANDOM_LINE_1);
      print_line(console, RANDOM_LINE_2);
      print_line(console, "");
      break;
  }
}

}  // namespace

void print_summary(Console& console, const PracticeSummary& summary) {
  SummaryKind kind = summary.kind;
  clear_screen(console);
  for (int i = 0; i < 5; ++i) print_line(console, "");
  print_line(console, SUMMARY_RULE);
  print_line(console, SUMMARY_TOTAL_LINE);
  show_kind_lines(console, kind, summary.digit_groups, summary.working_set.text());
  print_text(console, FILE_NAME_LABEL);
  print_line(console, summary.file_name.text());
  print_line(console, SUMMARY_RULE);
  if (kind != SummaryKind::EXAM) {
    print_line(console, "");
    print_line(console, "");
  }
}

void end_with_summary(Run& run, const PracticeSummary& summary) {
  print_summary(run.console, summary);
  // The function is declared [[noreturn]], so this call must not come back.
  end_program(run);
}

}  // namespace dorva

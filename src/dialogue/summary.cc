#include "dialogue/summary.h"

#include "generation/practice_constants.h"
#include "services/console.h"
#include "services/program_end.h"

namespace dorva {
namespace {

// Three blanks, then 46 double horizontal lines (\xCD, ═).
constexpr Text SUMMARY_RULE =
    "   \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
constexpr Text SUMMARY_TOTAL_LINE = "     GRUPPI TOTALI :  48                ";
constexpr Text FILE_NAME_LABEL = "     NOME FILE DI USCITA:   ";
constexpr Text LETTER_GROUPS_LABEL = "     GRUPPI DI LETTERE  :   ";
constexpr Text DIGIT_GROUPS_LABEL = "     GRUPPI DI NUMERI   :   ";
constexpr Text LEARNING_HEADING = "     GRUPPI formati dai seguenti caratteri :   ";
constexpr Text SET_INDENT = "     ";
constexpr Text RANDOM_LINE_1 = "     SONO STATI CREATI DEI GRUPPI RANDOM";
constexpr Text RANDOM_LINE_2 = "     CON TUTTI I CARATTERI DI USO CORRENTE ...";

static_assert(SUMMARY_RULE.size() == 49);

void show_kind_lines(Run& run, SummaryKind kind, std::int16_t digit_groups, Text working_set) {
  switch (kind) {
    case SummaryKind::EXAM:
      print_text(run, LETTER_GROUPS_LABEL);
      print_number_line(run, static_cast<std::int16_t>(TOTAL_GROUPS - digit_groups));
      print_text(run, DIGIT_GROUPS_LABEL);
      print_number_line(run, digit_groups);
      break;
    case SummaryKind::LEARNING:
      print_line(run, LEARNING_HEADING);
      print_text(run, SET_INDENT);
      print_line(run, working_set);
      break;
    case SummaryKind::RANDOM:
      print_line(run, "");
      print_line(run, RANDOM_LINE_1);
      print_line(run, RANDOM_LINE_2);
      print_line(run, "");
      break;
  }
}

}  // namespace

void show_summary(Run& run, const PracticeSummary& summary) {
  SummaryKind kind = summary.kind;
  clear_screen(run);
  for (int i = 0; i < 5; ++i) print_line(run, "");
  print_line(run, SUMMARY_RULE);
  print_line(run, SUMMARY_TOTAL_LINE);
  show_kind_lines(run, kind, summary.digit_groups, summary.working_set.text());
  print_text(run, FILE_NAME_LABEL);
  print_line(run, summary.file_name.text());
  print_line(run, SUMMARY_RULE);
  if (kind != SummaryKind::EXAM) {
    print_line(run, "");
    print_line(run, "");
  }
  end_program(run);
}

}  // namespace dorva

// The receiving tests' own rules, in one table: the text each test sends,
// its speed and parts, what counts as an error and as a character, and the
// verdict. A mark by a rule is made beside the plain mark, from the same
// alignment: the plain counts stay as they are, the rule decides the pass.
#pragma once

#include <string_view>

#include "marking/aligner.h"
#include "marking/copy_mark.h"
#include "marking/copy_reader.h"

namespace dorva {

enum class RuleText {
  EXAM_GROUPS,         // five-letter and five-figure groups, never mixed
  CONTACT,             // a contact: letters, figures, punctuation, prosigns
  PLAIN_THEN_FIGURES,  // plain text, then five-figure groups
  PLAIN,               // plain text
};

enum class RulePass {
  CAPPED_GROUPS,  // errors at most `max_errors`, each group's errors capped
  SOLID_COPY,     // a run of `solid_run` characters right in a row
  PART_ERRORS,    // errors at most `max_errors` in the text and `max_figure_errors` in the figures
  ERRORS,         // errors at most `max_errors`
};

struct ExamRule {
  std::string_view name;  // as --rules takes it
  RuleText text;
  RulePass pass;
  int wpm;        // the speed; for a range, its default
  int least_wpm;  // the range of --wpm; both 0 when the speed is fixed
  int most_wpm;
  int characters;      // the text's length in characters, or 0 when set by minutes
  int minutes;         // of the text, or of its plain part
  int figure_minutes;  // of the figure groups after it
  int max_errors;
  int max_figure_errors;
  int group_cap;          // CAPPED_GROUPS: the most a sent group counts, a group missed whole or an extra group its cap
  int solid_run;          // SOLID_COPY: the characters in a row
  int non_letter_weight;  // SOLID_COPY: what a figure, a punctuation mark or a prosign counts
};

inline constexpr int RULE_COUNT = 6;

// The rules, in the order --help names them.
extern const ExamRule EXAM_RULES[RULE_COUNT];

// The rule called `name` (as given, in any letter case), or nullptr.
const ExamRule* find_exam_rule(std::string_view name);

// Its place in EXAM_RULES, for tallies.
int rule_index(const ExamRule& rule);

inline constexpr int MAX_CAPPED_GROUPS = MAX_SENT_SIGNS;

// Where a run of solid copy lies: sent signs `first` to `last`.
struct SolidRun {
  int count;  // as the rule counts it: letters one, the other signs their weight
  int first;  // -1 when there is none
  int last;
};

struct RuleMark {
  const ExamRule* rule;  // nullptr: no rule, the plain allowance decides
  int errors;            // as the rule counts them
  bool passed;
  // CAPPED_GROUPS: the sent groups (or -(k + 1) for extra group k) whose
  // errors were capped, and the errors each had before.
  int capped_count;
  int capped_owner[MAX_CAPPED_GROUPS];
  int capped_errors[MAX_CAPPED_GROUPS];
  SolidRun longest;  // SOLID_COPY
  int text_errors;   // PART_ERRORS
  int figure_errors;
  int first_figure_group;  // PART_ERRORS: the first sent group of the figures, or the groups' count when none
};

// What a sign counts towards a run of solid copy: 1 for a letter, else the
// rule's weight.
int solid_weight(const ExamRule& rule, char32_t sign);

// Marks the aligned copy by `rule` (nullptr: leaves the plain verdict to
// the counts and sets `rule` to nullptr).
void mark_by_rule(const ExamRule* rule, const Signs& sent, const Alignment& alignment, const CopyMark& mark,
                  RuleMark& out);

}  // namespace dorva

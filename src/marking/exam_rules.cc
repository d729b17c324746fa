/*
 * Holds the table of exam rules and judges an aligned copy by one of them. mark_by_rule fills a
 * RuleMark with neutral values, then hands over to the marker for the rule's RulePass, which
 * counts errors its own way and sets the verdict. The alignment's steps say what went wrong, and
 * the CopyMark's `owner` says which group each step belongs to; neither is changed.
 */
#include "marking/exam_rules.h"

namespace dorva {

// 40 characters a minute is 8 words a minute of the word PARIS's five.
constinit const ExamRule EXAM_RULES[RULE_COUNT] = {
    {"it", RuleText::EXAM_GROUPS, RulePass::CAPPED_GROUPS, 8, 0, 0, 240, 0, 0, 12, 0, 2, 0, 0},
    {"fcc1", RuleText::CONTACT, RulePass::SOLID_COPY, 5, 0, 0, 0, 5, 0, 0, 0, 0, 25, 2},
    {"fcc13", RuleText::CONTACT, RulePass::SOLID_COPY, 13, 0, 0, 0, 5, 0, 0, 0, 0, 65, 2},
    {"fcc20", RuleText::CONTACT, RulePass::SOLID_COPY, 20, 0, 0, 0, 5, 0, 0, 0, 0, 100, 2},
    {"rsgb", RuleText::PLAIN_THEN_FIGURES, RulePass::PART_ERRORS, 12, 5, 30, 0, 3, 1, 4, 3, 0, 0, 0},
    {"nzart", RuleText::PLAIN, RulePass::ERRORS, 5, 0, 0, 0, 3, 0, 4, 0, 0, 0, 0},
};

namespace {

// Folds ASCII alone, which keeps the name match independent of the locale.
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  }
  return true;
}

// A letter of the Latin alphabet, accented ones included (upper case, as
// the signs are read).
bool is_letter(char32_t sign) {
  // 0xD7 is the multiplication sign, which sits among the accented capitals of Latin-1.
  return (sign >= U'A' && sign <= U'Z') || (sign >= 0xC0 && sign <= 0xDE && sign != 0xD7);
}

bool is_digit(char32_t sign) { return sign >= U'0' && sign <= U'9'; }

// Counts the steps of one owner that are not matches. It walks the whole alignment for each call.
int step_errors(const Alignment& alignment, const CopyMark& mark, int owner) {
  int errors = 0;
  for (int k = 0; k < alignment.count; ++k) {
    errors += mark.owner[k] == owner && alignment.step[k] != Step::match ? 1 : 0;
  }
  return errors;
}

void mark_capped_groups(const ExamRule& rule, const Signs& sent, const Alignment& alignment, const CopyMark& mark,
                        RuleMark& out) {
  for (int group = 0; group < sent.groups; ++group) {
    int errors = step_errors(alignment, mark, group);
    // With a cap of 2, a group with 4 errors adds 2 to the total while 4 is noted in
    // `capped_errors`; a group with exactly 2 is not noted as capped.
    if (errors > rule.group_cap) {
      out.capped_owner[out.capped_count] = group;
      out.capped_errors[out.capped_count++] = errors;
      errors = rule.group_cap;
    }
    out.errors += errors;
  }
  // An extra group counts as a group copied all wrong, whatever its length.
  out.errors += mark.extra_group_count * rule.group_cap;
  out.passed = out.errors <= rule.max_errors;
}

// Sums the weights of matched signs in a row, starting afresh at any other step. At a weight of 2,
// 21 letters and 2 figures count 25, enough for "fcc1" with 23 signs.
void mark_solid_copy(const ExamRule& rule, const Signs& sent, const Alignment& alignment, RuleMark& out) {
  SolidRun run{0, -1, -1};
  for (int k = 0; k < alignment.count; ++k) {
    if (alignment.step[k] != Step::match) {
      run = SolidRun{0, -1, -1};
      continue;
    }
    int s = alignment.sent[k];
    if (run.first < 0) run.first = s;
    run.last = s;
    run.count += solid_weight(rule, sent.sign[s]);
    // Strictly greater, so of two equally long runs the earlier one is reported.
    if (run.count > out.longest.count) out.longest = run;
  }
  out.errors = 0;
  // The errors are for the report: the verdict below rests on the longest run alone.
  for (int k = 0; k < alignment.count; ++k) out.errors += alignment.step[k] != Step::match ? 1 : 0;
  out.passed = out.longest.count >= rule.solid_run;
}

// The figures are the groups of digits alone at the end of the text.
int first_figure_group(const Signs& sent) {
  // Walks back from the end and moves `first` only on reaching the start of a group, so a group
  // with a letter in it does not count. "HELLO 12345 67890" gives 1, "HELLO AB123" gives 2, the
  // group count, meaning no figures.
  int first = sent.groups;
  for (int s = sent.count - 1; s >= 0; --s) {
    if (!is_digit(sent.sign[s])) break;
    if (s == 0 || sent.group[s - 1] != sent.group[s]) first = sent.group[s];
  }
  return first;
}

void mark_parts(const ExamRule& rule, const Signs& sent, const Alignment& alignment, const CopyMark& mark,
                RuleMark& out) {
  int figures = first_figure_group(sent);
  out.first_figure_group = figures;
  for (int k = 0; k < alignment.count; ++k) {
    if (alignment.step[k] == Step::match) continue;
    int owner = mark.owner[k];
    // An extra group belongs to the part of the group before it.
    bool in_figures = owner >= 0 ? owner >= figures : mark.extra_groups[-owner - 1].after > figures;
    ++(in_figures ? out.figure_errors : out.text_errors);
  }
  out.errors = out.text_errors + out.figure_errors;
  // Each part has to keep its own limit. Under "rsgb" 4 text and 3 figure errors pass, while 5
  // text errors fail even with the figures all right.
  out.passed = out.text_errors <= rule.max_errors && out.figure_errors <= rule.max_figure_errors;
}

}  // namespace

const ExamRule* find_exam_rule(std::string_view name) {
  for (const ExamRule& rule : EXAM_RULES) {
    if (same_name(rule.name, name)) return &rule;
  }
  return nullptr;
}

// Works by address, so `rule` must be the table's own element, as find_exam_rule returns it, and
// not a copy.
int rule_index(const ExamRule& rule) { return static_cast<int>(&rule - EXAM_RULES); }

int solid_weight(const ExamRule& rule, char32_t sign) { return is_letter(sign) ? 1 : rule.non_letter_weight; }

void mark_by_rule(const ExamRule* rule, const Signs& sent, const Alignment& alignment, const CopyMark& mark,
                  RuleMark& out) {
  out.rule = rule;
  // Each field that a marker may leave alone gets a value here, so a reader can look at any of
  // them whatever the rule; the capped arrays hold values up to `capped_count`.
  out.errors = 0;
  out.passed = mark.counts.passed;
  out.capped_count = 0;
  out.longest = SolidRun{0, -1, -1};
  out.text_errors = 0;
  out.figure_errors = 0;
  out.first_figure_group = sent.groups;
  if (rule == nullptr) {
    out.errors = mark.counts.errors;
    return;
  }
  switch (rule->pass) {
    case RulePass::CAPPED_GROUPS: mark_capped_groups(*rule, sent, alignment, mark, out); break;
    case RulePass::SOLID_COPY: mark_solid_copy(*rule, sent, alignment, out); break;
    case RulePass::PART_ERRORS: mark_parts(*rule, sent, alignment, mark, out); break;
    case RulePass::ERRORS:
      // The plain error count stands, but the rule's limit replaces the plain allowance.
      out.errors = mark.counts.errors;
      out.passed = out.errors <= rule->max_errors;
      break;
  }
}

}  // namespace dorva

/*
 * Runs the three steps in the order they need: the mark reads the alignment, and the rule reads
 * both.
 */
#include "marking/marking_work.h"

namespace dorva {

void mark_signs(MarkingWork& work, int max_errors, const ExamRule* rule) {
  align_copy(work.sent, work.copied, work.align, work.alignment);
  mark_copy(work.sent, work.copied, work.alignment, max_errors, work.mark);
  mark_by_rule(rule, work.sent, work.alignment, work.mark, work.rule_mark);
}

}  // namespace dorva

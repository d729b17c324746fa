/*
 * Marks the copy that ends a course and reads back whether it passed.
 */
#include "marking/course_exam.h"

namespace dorva {

void mark_exam_copy(MarkingWork& work, const ExamRule* rule) { mark_signs(work, -1, rule); }

bool exam_copy_passed(const MarkingWork& work) {
  return work.rule_mark.rule != nullptr ? work.rule_mark.passed : work.mark.counts.passed;
}

}  // namespace dorva

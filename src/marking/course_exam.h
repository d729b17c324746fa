// The copy that ends a course: the receiving exam's size, and its marking,
// kept here in one place, by the exam's own rule.
#pragma once

#include "marking/exam_rules.h"
#include "marking/marking_work.h"

namespace dorva {

inline constexpr int EXAM_GROUPS = 48;        // 240 characters
inline constexpr int EXAM_FIGURE_GROUPS = 8;  // of them five figures each
inline constexpr int DEFAULT_EXAM_WPM = 8;    // 40 characters a minute

// Marks the copy in `work` (both texts read as signs) by the exam's rule
// (the Italian receiving test's, `it`, unless the course is told another),
// or with no rule by the plain allowance: 5 % of the characters sent.
void mark_exam_copy(MarkingWork& work, const ExamRule* rule);

// Whether the exam copy marked in `work` passed: by its rule, if any.
bool exam_copy_passed(const MarkingWork& work);

}  // namespace dorva

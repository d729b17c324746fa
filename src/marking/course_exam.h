// The copy that ends a course: a text of the receiving exam's kind, five
// letters or five figures a group, and its marking, kept here in one place
// so that an exam's own rule can take the plain allowance's place.
#pragma once

#include "marking/course_draw.h"
#include "marking/marking_work.h"
#include "marking/text_out.h"

namespace dorva {

inline constexpr int EXAM_GROUPS = 48;        // 240 characters
inline constexpr int EXAM_FIGURE_GROUPS = 8;  // of them five figures each
inline constexpr int DEFAULT_EXAM_WPM = 8;    // 40 characters a minute

// Writes the exam's text in the practice file's layout: the header line,
// then five groups a line, each followed by a space; the figure groups at
// slots drawn from `random`.
void course_exam_text(DrawRandom& random, TextOut& out);

// Marks the copy in `work` (both texts read as signs) by the exam's rule,
// for now the plain allowance: 5 % of the characters sent, 12 of 240.
void mark_exam_copy(MarkingWork& work);

}  // namespace dorva

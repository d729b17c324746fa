#include "marking/course_exam.h"

namespace dorva {

void course_exam_text(DrawRandom& random, TextOut& out) {
  bool figures[EXAM_GROUPS] = {};
  for (int placed = 0; placed < EXAM_FIGURE_GROUPS;) {
    std::uint32_t slot = draw_below(random, EXAM_GROUPS);
    if (figures[slot]) continue;
    figures[slot] = true;
    ++placed;
  }
  put(out, " VVVVV \r\n");
  for (int group = 0; group < EXAM_GROUPS; ++group) {
    for (int i = 0; i < 5; ++i) {
      put_char(out, figures[group] ? static_cast<char>('0' + draw_below(random, 10))
                                   : static_cast<char>('A' + draw_below(random, 26)));
    }
    put_char(out, ' ');
    if (group % 5 == 4 || group == EXAM_GROUPS - 1) put(out, "\r\n");
  }
}

void mark_exam_copy(MarkingWork& work) { mark_signs(work, -1); }

}  // namespace dorva

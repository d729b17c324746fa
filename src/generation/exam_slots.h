// Which group each slot of the final exam gets: the rule the mode draws by,
// apart from the draws themselves, so that the dialogue and the commands that
// make an exam without it place the digit groups alike.
#pragma once

#include <cstdint>

namespace dorva {

struct ExamSlots {
  std::int16_t asked;      // the digit groups asked for (0 stands for the default)
  std::int16_t remaining;  // digit groups still to be drawn: one less than asked, lowered by each drawn one
  int digits_done;         // 1 once `remaining` has come down to 0: no slot draws a digit group any more
  std::int16_t spacing;    // the span of each slot's draw: a draw of 0 makes a digit group
};

enum class SlotGroup { NONE, LETTERS, DIGITS };

// The state before the first slot for `asked` digit groups (0: the default).
ExamSlots start_exam_slots(std::int16_t asked);

// The group of slot `p` (47 down to 0) for the draw `r` of span `spacing`;
// advances the count of digit groups.
SlotGroup exam_slot(ExamSlots& slots, std::int16_t r, int p);

}  // namespace dorva

#include "generation/exam_slots.h"

#include "generation/practice_constants.h"
#include "services/number_conversions.h"

namespace dorva {
namespace {

// Integer arithmetic of the mode wraps in 16 bits.
std::int16_t wrap16(int value) { return static_cast<std::int16_t>(value); }

}  // namespace

ExamSlots start_exam_slots(std::int16_t asked) {
  ExamSlots slots{};
  slots.asked = asked == 0 ? static_cast<std::int16_t>(DEFAULT_NUMBER_GROUPS) : asked;
  slots.remaining = wrap16(slots.asked - 1);
  if (slots.remaining == 0) {
    // One digit group: there is nothing to divide by. Every slot is then a
    // letter group except the forced digit group in the last one.
    slots.spacing = TOTAL_GROUPS;
    slots.digits_done = 1;
  } else {
    // 48 over a remaining count of -32768 to 32767, never 0, lies within
    // -48 to 48: neither the division nor the rounding can fail.
    double spacing = floor_real(divide_reals(TOTAL_GROUPS, to_real(slots.remaining)).value);
    slots.spacing = to_int16(spacing).value;
  }
  return slots;
}

SlotGroup exam_slot(ExamSlots& slots, std::int16_t r, int p) {
  if (r == 0 && slots.digits_done == 0) {
    slots.remaining = wrap16(slots.remaining - 1);
    if (slots.remaining == 0) slots.digits_done = 1;
    return SlotGroup::DIGITS;
  }
  if (r > 0 && slots.remaining == p) return SlotGroup::DIGITS;
  if (r > 0 || slots.digits_done == 1) return SlotGroup::LETTERS;
  return SlotGroup::NONE;
}

}  // namespace dorva

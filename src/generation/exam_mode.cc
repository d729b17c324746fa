/*
 * Asks for a file name and a count of digit groups, then fills 48 slots with five letters or five
 * digits. A draw for each slot goes to exam_slot, which keeps the count and picks the kind.
 */
#include "generation/exam_mode.h"

#include <cstdint>

#include "generation/exam_slots.h"
#include "generation/file_name_question.h"
#include "generation/practice_constants.h"
#include "generation/practice_file.h"
#include "services/checked_arithmetic.h"
#include "services/console.h"
#include "services/number_conversions.h"
#include "services/run.h"
#include "services/run_steps.h"

namespace dorva {
namespace {

// Draws are character codes: 65 with a span of 26 stands for A to Z, 48 with 10 for 0 to 9.
void draw_group(Run& run, float span, float first) {
  FixedText<GROUP_LENGTH> group;
  for (int i = 0; i < GROUP_LENGTH; ++i) group.append(static_cast<char>(draw_int(run, span, first)));
  write_group(run, group.text());
}

void letter_group(Run& run) { draw_group(run, 26.0f, 65.0f); }
void digit_group(Run& run) { draw_group(run, 10.0f, 48.0f); }

}  // namespace

PracticeSummary run_exam_mode(Run& run) {
  Answer file_name = ask_file_name(run);
  print_line(run.console, "");
  print_line(run.console, "");
  std::int16_t n = ask_integer_or_end(run, " IMPOSTA i Gruppi di Numeri .. ");
  ExamSlots slots = start_exam_slots(n);
  PracticeFile file;
  open_practice_file(run, file, file_name.text());
  for (int p = TOTAL_GROUPS - 1; p >= 0; --p) {
    reseed_from_clock(run);
    std::int16_t r = draw_int(run, static_cast<float>(to_real(slots.spacing)), 0.0f);
    SlotGroup group = exam_slot(slots, r, p);
    if (group == SlotGroup::DIGITS) digit_group(run);
    if (group == SlotGroup::LETTERS) letter_group(run);
    // A slot of SlotGroup::NONE still gets its space and counts towards its line's five.
    end_slot(run, file);
  }
  close_practice_file(run);
  // An answer of 0 is reported as 8, the default in `slots.asked`.
  return PracticeSummary{SummaryKind::EXAM, file_name, slots.asked, Answer{}};
}

}  // namespace dorva

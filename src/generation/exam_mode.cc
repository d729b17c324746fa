#include "generation/exam_mode.h"

#include <cstdint>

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

// Integer arithmetic of the mode wraps in 16 bits.
std::int16_t wrap16(int value) { return static_cast<std::int16_t>(value); }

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
  if (n == 0) n = DEFAULT_NUMBER_GROUPS;
  // Digit groups still to be drawn: one less than asked, lowered by each drawn one.
  std::int16_t remaining = wrap16(n - 1);
  // 1 once `remaining` has come down to 0: no slot draws a digit group any more.
  int digits_done = 0;
  // The span of each slot's draw: a draw of 0 makes a digit group.
  std::int16_t spacing;
  if (remaining == 0) {
    // One digit group: there is nothing to divide by. Every slot is then a
    // letter group except the forced digit group in the last one.
    spacing = TOTAL_GROUPS;
    digits_done = 1;
  } else {
    spacing = to_int16(run, floor_real(divide(run, TOTAL_GROUPS, to_real(remaining))));
  }
  PracticeFile file;
  open_practice_file(run, file, file_name.text());
  for (int p = TOTAL_GROUPS - 1; p >= 0; --p) {
    reseed_from_clock(run);
    std::int16_t r = draw_int(run, static_cast<float>(to_real(spacing)), 0.0f);
    bool written = false;  // the slot has its group: no second one goes in
    if (r == 0 && digits_done == 0) {
      written = true;
      digit_group(run);
      remaining = wrap16(remaining - 1);
      if (remaining == 0) digits_done = 1;
    }
    if (r > 0 && remaining == p && !written) {
      written = true;
      digit_group(run);
    }
    if ((r > 0 || digits_done == 1) && !written) letter_group(run);
    end_slot(run, file);
  }
  close_practice_file(run);
  return PracticeSummary{SummaryKind::EXAM, file_name, n, Answer{}};
}

}  // namespace dorva

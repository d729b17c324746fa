/*
 * Builds a practice file from characters the operator chooses. Both questions are answered before
 * the file is opened; then each of the 48 slots gets five characters drawn by position from the
 * set, and the set goes back in the summary.
 */
#include "generation/learning_mode.h"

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

Answer ask_working_set(Run& run) {
  print_line(run.console, "");
  Answer set = ask_line_or_end(run, " IMPOSTA i Caratteri che vuoi Usare .. ");
  if (set.length == 0) set.assign(DEFAULT_CHARSET);
  // Only a to z are upper-cased; every other byte, accented letters among them, stays.
  for (int i = 0; i < set.length; ++i) {
    char& byte = set.bytes[i];
    // Bytes from 80h up fail one of the two tests whether char is signed or not.
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 32);
  }
  return set;
}

}  // namespace

PracticeSummary run_learning_mode(Run& run) {
  Answer file_name = ask_file_name(run);
  Answer working_set = ask_working_set(run);
  std::int16_t length = static_cast<std::int16_t>(working_set.length);  // L
  // One more than the set's length, so positions run from 0 to L. With ANRVC the span is 6: A is
  // taken for 0 and 1, C for 5. The default set keeps L at 1 or more, so `position - 1` stays
  // inside the set.
  float span = static_cast<float>(to_real(static_cast<std::int16_t>(length + 1)));
  PracticeFile file;
  open_practice_file(run, file, file_name.text());
  for (int slot = TOTAL_GROUPS - 1; slot >= 0; --slot) {
    FixedText<GROUP_LENGTH> group;
    for (int i = 0; i < GROUP_LENGTH; ++i) {
      reseed_from_clock(run);
      std::int16_t position = draw_int(run, span, 0.0f);
      // Position 0 counts as 1, so the set's first byte has twice the weight.
      if (position == 0) position = 1;
      group.append(working_set.bytes[position - 1]);
    }
    write_group(run, group.text());
    end_slot(run, file);
  }
  close_practice_file(run);
  return PracticeSummary{SummaryKind::LEARNING, file_name, 0, working_set};
}

}  // namespace dorva

#include "generation/practice_file.h"

#include "services/number_conversions.h"
#include "services/run_steps.h"

namespace dorva {

void open_practice_file(Run& run, PracticeFile& file, Text name) {
  open_channel_or_end(run, name, PRACTICE_CHANNEL);
  channel_write_line_or_end(run, PRACTICE_CHANNEL, HEADER_LINE);
  file.column = 0.0f;
}

void write_group(Run& run, Text group) { channel_write_text_or_end(run, PRACTICE_CHANNEL, group); }

// The counter is a single real stepped by 1.0; the whole numbers it holds are
// exact, so the comparison with 5.0 is exact too.
void end_slot(Run& run, PracticeFile& file) {
  channel_write_text_or_end(run, PRACTICE_CHANNEL, " ");
  file.column += 1.0f;
  if (reals_equal(file.column, static_cast<float>(GROUPS_PER_LINE))) {
    channel_write_line_or_end(run, PRACTICE_CHANNEL, "");
    file.column = 0.0f;
  }
}

void close_practice_file(Run& run) {
  channel_write_line_or_end(run, PRACTICE_CHANNEL, "");
  close_channel_or_end(run, PRACTICE_CHANNEL);
}

}  // namespace dorva

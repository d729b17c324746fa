#include "generation/practice_file.h"

#include "services/file_channel.h"
#include "services/number_conversions.h"
#include "services/run.h"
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
  // A file of the host can be copied at the keyboard next, from the closing
  // prompt of a start from the desktop's menu; a device cannot. Only such a
  // start asks the host how it lists the file.
  const Channel& channel = run.channels->channels[PRACTICE_CHANNEL - 1];
  if (channel.kind == ChannelKind::FILE) {
    run.practice_file = channel.path;
    if (!run.wait_before_closing ||
        !run.files->listed_name(channel.handle, run.practice_listed_name, sizeof run.practice_listed_name)) {
      run.practice_listed_name[0] = '\0';
    }
  }
  close_channel_or_end(run, PRACTICE_CHANNEL);
}

}  // namespace dorva

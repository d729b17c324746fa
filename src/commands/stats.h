// dorva stats [--json] shows the progress kept in the history of marks: the
// error rate of the last marks as a bar chart, the characters from weakest
// to strongest, and a set to practise next. Status 0, 2 for a bad argument,
// a history that cannot be read or an output that cannot be written.
#pragma once

namespace dorva {

// `argv[0]` is "stats".
int stats_command(int argc, const char* const* argv);

}  // namespace dorva

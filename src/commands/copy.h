// dorva copy [--wpm N] [--farnsworth N] [--tone HZ] [--max-errors N]
//            [--sheet OUT] [--no-history] FILE
// takes an operator's copy of FILE as it is typed and marks it as `dorva
// check` does. At a terminal the copy is typed on a full screen; with
// standard input piped the sound plays to its end and the copy is read from
// standard input as it would be typed. Status 0 passed, 1 not, 2 trouble,
// 130 the break key (no mark, no history).
#pragma once

#include "commands/mark_output.h"
#include "commands/play_options.h"
#include "marking/marking_work.h"

namespace dorva {

// `argv[0]` is "copy".
int copy_command(int argc, const char* const* argv);

// The marking's work of a copy: its file is the text sent, its sent signs
// those marked.
MarkingWork& copy_work();

// A text read into copy_work(), to be sent and copied.
struct CopyRequest {
  const char* command;  // for the lines on standard error
  const char* name;     // what the screen, the sheet and the history call the text
  const SoundOptions& sound;
  const MarkOptions& mark;
};

// Sends the text of copy_work() while its copy is taken (on the screen, or
// piped in after the sound), then marks the copy; the status as copy's.
int take_and_mark_copy(const CopyRequest& request);

}  // namespace dorva

#pragma once

namespace dorva {

// `dorva course drill`: single characters of the course's learned set, each
// sent as Morse code for the learner to press its key at once; the time from
// the end of its sound as heard to the key is kept beside the course.
// argv[0] is the command's own name. Returns the exit status.
int course_drill_command(int argc, const char* const* argv);

}  // namespace dorva

// dorva calls: a drill of callsigns, one call at a time at a speed that
// follows the copies, scored at the end and kept in the history.
#pragma once

namespace dorva {

// argv[0] is "calls". Returns the exit status.
int calls_command(int argc, const char* const* argv);

}  // namespace dorva

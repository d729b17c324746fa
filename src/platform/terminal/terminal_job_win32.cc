#include "platform/terminal/terminal_job.h"

namespace dorva {

const char* const END_OF_INPUT_KEYS = "Ctrl+Z then Enter";

// A Windows console has no jobs to stop.
bool stop_job_from_keyboard() { return false; }

}  // namespace dorva

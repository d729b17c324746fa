#include "platform/terminal/terminal_job.h"
#include "platform/text/language.h"

namespace dorva {

const char* const END_OF_INPUT_KEYS = tr_noop("Ctrl+Z then Enter");

// A Windows console has no jobs to stop.
bool stop_job_from_keyboard() { return false; }

}  // namespace dorva

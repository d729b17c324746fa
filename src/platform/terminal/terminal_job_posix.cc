/*
 * Holds the wording for the end-of-input keys and stops the job through kill, where 0 means the
 * caller's group.
 */
#include <signal.h>

#include "platform/terminal/terminal_job.h"
#include "platform/text/language.h"

namespace dorva {

const char* const END_OF_INPUT_KEYS = tr_noop("Ctrl+D at the start of a line");

bool stop_job_from_keyboard() { return kill(0, SIGTSTP) == 0; }

}  // namespace dorva

#include "platform/process/outside_events_win32.h"
#include "platform/terminal/console_wake.h"

namespace dorva {

void wake_console() { wake_console_wait(); }

// Console events come to a thread of the system's own, not to this one.
void leave_signals_to_other_threads() {}

}  // namespace dorva

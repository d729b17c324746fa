// Wakes the console's wait from another thread: the wait reports WAKE, and
// the caller's next update sends only the cells that changed (a resize, by
// contrast, repaints everything). The sound of `dorva copy` uses it to show
// its progress while no key comes. On POSIX it is a byte on the self-pipe of
// outside events; on Windows the control events' own event object.
#pragma once

namespace dorva {

void wake_console();

// Called first on a thread other than the console's: the signals that the
// console takes (the break, a stop, a change of window) then
// always reach the console's thread, never one busy with the sound device.
void leave_signals_to_other_threads();

}  // namespace dorva

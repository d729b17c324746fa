// Wakes the console's wait from another thread, as a change of the window
// would: the wait reports REDRAW, and the screen is drawn anew. The sound of
// `dorva copy` uses it to show its progress while no key comes. On POSIX it
// is SIGWINCH sent to the process itself; on Windows a window-size record
// written into the console's input.
#pragma once

namespace dorva {

void wake_console();

// Called first on a thread other than the console's: the signals that the
// console takes (the break, a stop, a change of window, its own wake) then
// always reach the console's thread, never one busy with the sound device.
void leave_signals_to_other_threads();

}  // namespace dorva

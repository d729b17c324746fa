// The signals that end a WAV file's writing early (the break key, a
// termination from outside). Their handlers only record the signal; the
// writing loop looks after each buffer, removes what it made and then ends
// the process the way the signal would have. A closed pipe is a write error
// to report, not a death.
#pragma once

namespace dorva {

void stop_signals_start();

// The first signal recorded, or 0.
int stop_signal();

// Ends the process as `signal_number` ends it (status 128 + n).
[[noreturn]] void end_by_signal(int signal_number);

// Piped standard input awaited (a copy, a key): from here on the break and a
// termination cut a blocking read of it short, the read coming back with an
// error or what it had. One that came already ends the process at once.
void piped_read_start();

// After each read of piped standard input: a break or a termination that
// came meanwhile ends the process by it (130 for the break), with nothing
// kept; else it returns.
void piped_read_end();

}  // namespace dorva

// The three ways the program ends, and the run-time error report.
#pragma once

#include "services/run_time_error.h"

namespace dorva {

struct Run;

inline constexpr int EXIT_INTERRUPTED = 130;

// The status handed to Run::finish when the host ended the program (a signal,
// the console window closed): the process then ends the host's own way.
inline constexpr int ENDED_FROM_OUTSIDE = -1;

// Normal end: closes what is open, restores the terminal, exit status 0 (57
// when the redirected standard output could not take all of the output).
// With Run::wait_before_closing it first waits for a key after the closing
// key prompt, as the end after a report does; when the run wrote a file of
// the host, the prompt offers to copy it at once, and C sets Run::copy_asked
// for Run::finish to act on.
[[noreturn]] void end_program(Run& run);

// The end after a report or the break keys: as end_program, plus the closing
// key prompt when both standard input and output are the terminal.
[[noreturn]] void end_abnormally(Run& run, int status);

// One report row on standard output, then end_abnormally with the code as status.
[[noreturn]] void report_run_time_error(Run& run, int code, ErrorSite site);

// The end the host asked for (SIGTERM, SIGHUP, the window closed): channels
// closed, the console restored, then the host's own way of ending.
[[noreturn]] void end_from_outside(Run& run);

// The production `Run::finish`: the exit status, or ENDED_FROM_OUTSIDE.
[[noreturn]] void finish_process(Run& run, int status);

}  // namespace dorva

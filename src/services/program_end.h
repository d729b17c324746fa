// The three ways the program ends, and the run-time error report.
#pragma once

#include "services/run_time_error.h"

namespace dorva {

struct Run;

inline constexpr int EXIT_INTERRUPTED = 130;

// Normal end: closes what is open, restores the terminal, exit status 0.
[[noreturn]] void end_program(Run& run);

// The end after a report or the break keys: as end_program, plus the closing
// key prompt when both standard input and output are the terminal.
[[noreturn]] void end_abnormally(Run& run, int status);

// One report row on standard output, then end_abnormally with the code as status.
[[noreturn]] void report_run_time_error(Run& run, int code, ErrorSite site);

// The end on SIGTERM or SIGHUP: channels closed, terminal restored, then the
// signal's own default end.
[[noreturn]] void end_by_signal(Run& run, int signal_number);

// The production `Run::finish`: exit status, or a negative signal number.
[[noreturn]] void finish_process(Run& run, int status);

}  // namespace dorva

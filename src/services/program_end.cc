#include "services/program_end.h"

#include "services/run.h"

namespace dorva {

void end_program(Run& run) { run.finish(run, 0); }
void end_abnormally(Run& run, int status) { run.finish(run, status); }
void report_run_time_error(Run& run, int code, ErrorSite) { end_abnormally(run, code); }

}  // namespace dorva

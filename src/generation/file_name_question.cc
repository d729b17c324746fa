/*
 * Asks for the output file's name and swaps a zero-length reply for the default, so callers get a
 * non-empty name.
 */
#include "generation/file_name_question.h"

#include "generation/practice_constants.h"
#include "services/console.h"
#include "services/run.h"
#include "services/run_steps.h"

namespace dorva {

Answer ask_file_name(Run& run) {
  print_line(run.console, "");
  Answer name = ask_line_or_end(run, " IMPOSTA Nome FILE di Uscita ....");
  if (name.length == 0) name.assign(DEFAULT_FILE_NAME);
  return name;
}

}  // namespace dorva

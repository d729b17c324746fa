#include "services/program_end.h"

#include <cstdlib>

#include "platform/process.h"
#include "services/console.h"
#include "services/file_channel.h"
#include "services/run.h"

namespace dorva {
namespace {

constexpr Text MODULE_NAME = "DORVA   ";  // the 8-byte module field of the report
constexpr Text CLOSING_KEY_PROMPT = "Premere un tasto per tornare al sistema";

// A normal end (status 0) whose output could not all be written ends with
// the device I/O error instead. The last of the output goes with the release,
// so its failure is known only after it.
[[noreturn]] void finish(Run& run, int status) {
  close_all_channels(channels_of(run));
  console_release(run.console);
  if (status == 0 && run.console.stream.failed) status = ERROR_DEVICE_IO;
  run.finish(run, status);
  std::abort();  // a function pointer cannot carry [[noreturn]]; finish never returns
}

// The closing key prompt and its key, when both standard input and output
// are the terminal, full screen or line by line (a script's run never waits).
void close_with_key_prompt(Run& run) {
  const ConsoleAttachment& attached = run.console.attached;
  if ((attached.input_is_console && attached.output_is_console) || attached.line_terminal) {
    console_write_raw(run.console, "\r\n");
    console_write_raw(run.console, CLOSING_KEY_PROMPT);
    if (wait_for_key_press(run.console) == AnswerEnd::ENDED_FROM_OUTSIDE) end_from_outside(run);
    console_write_raw(run.console, "\r\n");
  }
}

}  // namespace

void end_program(Run& run) {
  // A break or an end from outside that came while no answer was being
  // edited is honoured here.
  ConsoleEvent outside = run.console.host->take_outside_event();
  if (outside == ConsoleEvent::BREAK) end_abnormally(run, EXIT_INTERRUPTED);
  if (outside == ConsoleEvent::END) end_from_outside(run);
  // A window that closes with dorva would take the summary with it: the
  // desktop's menu entry says so, or on Windows the console holds no other
  // process. The file is complete before the wait.
  if (run.wait_before_closing || run.console.attached.closes_with_program) {
    close_all_channels(channels_of(run));
    close_with_key_prompt(run);
  }
  finish(run, 0);
}

void end_abnormally(Run& run, int status) {
  close_all_channels(channels_of(run));
  close_with_key_prompt(run);
  finish(run, status);
}

void report_run_time_error(Run& run, int code, ErrorSite site) {
  console_write_raw(run.console, "\r\n");
  console_write_raw(run.console, error_message(code));
  console_write_raw(run.console, " nel ");
  console_write_raw(run.console, "modulo ");
  console_write_raw(run.console, MODULE_NAME);
  console_write_raw(run.console, " all'indirizzo ");
  console_write_raw(run.console, error_location(site));
  console_write_raw(run.console, "\r\n");
  end_abnormally(run, code);
}

void end_from_outside(Run& run) { finish(run, ENDED_FROM_OUTSIDE); }

void finish_process(Run&, int status) {
  if (status == ENDED_FROM_OUTSIDE) process_end_from_outside();
  process_exit(status);
}

}  // namespace dorva

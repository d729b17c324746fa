#include "services/program_end.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/signals.h"
#include "services/console.h"
#include "services/file_channel.h"
#include "services/run.h"

namespace dorva {
namespace {

constexpr Text MODULE_NAME = "DORVA   ";  // the 8-byte module field of the report
constexpr Text CLOSING_KEY_PROMPT = "Premere un tasto per tornare al sistema";

[[noreturn]] void finish(Run& run, int status) {
  close_all_channels(run);
  console_release(run.console);
  run.finish(run, status);
  std::abort();  // a function pointer cannot carry [[noreturn]]; finish never returns
}

}  // namespace

void end_program(Run& run) {
  // A signal that came while no answer was being edited is honoured here.
  int ending = take_ending_signal();
  if (ending == SIGINT) end_abnormally(run, EXIT_INTERRUPTED);
  if (ending != 0) end_by_signal(run, ending);
  finish(run, run.console.stream.failed ? ERROR_DEVICE_IO : 0);
}

void end_abnormally(Run& run, int status) {
  close_all_channels(run);
  const TerminalSession& terminal = run.console.terminal;
  if (terminal.input_is_terminal && terminal.output_is_terminal) {
    console_write_raw(run, "\r\n");
    console_write_raw(run, CLOSING_KEY_PROMPT);
    wait_for_key_press(run);
    console_write_raw(run, "\r\n");
  }
  finish(run, status);
}

void report_run_time_error(Run& run, int code, ErrorSite site) {
  console_write_raw(run, "\r\n");
  console_write_raw(run, error_message(code));
  console_write_raw(run, " nel ");
  console_write_raw(run, "modulo ");
  console_write_raw(run, MODULE_NAME);
  console_write_raw(run, " all'indirizzo ");
  console_write_raw(run, error_location(site));
  console_write_raw(run, "\r\n");
  end_abnormally(run, code);
}

void end_by_signal(Run& run, int signal_number) { finish(run, -signal_number); }

void finish_process(Run&, int status) {
  if (status < 0) die_by_signal(-status);
  _exit(status);
}

}  // namespace dorva

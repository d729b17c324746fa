#include "services/program_end.h"

#include <cstdlib>

#include "platform/process/process.h"
#include "services/console.h"
#include "services/file_channel.h"
#include "services/run.h"

namespace dorva {
namespace {

constexpr Text MODULE_NAME = "DORVA   ";  // the 8-byte module field of the report
constexpr Text CLOSING_KEY_PROMPT = "Premere un tasto per tornare al sistema";
// The closing prompt of a start from the desktop's menu once the file is
// written, around the file's name: from the menu there is no command line to
// type `dorva copy` at.
constexpr Text COPY_OFFER_HEAD = "Premere C per copiare subito ";
constexpr Text COPY_OFFER_TAIL = " alla tastiera,\r\nun altro tasto per tornare al sistema";
// A longer name is shown by its last part, the file's own name.
constexpr std::size_t COPY_OFFER_NAME_ROOM = 40;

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

// Whether a key is waited for at the end: both standard input and output are
// the terminal, full screen or line by line (a script's run never waits).
bool waits_for_key(const Run& run) {
  const ConsoleAttachment& attached = run.console.attached;
  return (attached.input_is_console && attached.output_is_console) || attached.line_terminal;
}

// The closing key prompt and its key.
void close_with_key_prompt(Run& run) {
  if (waits_for_key(run)) {
    console_write_raw(run.console, "\r\n");
    console_write_raw(run.console, CLOSING_KEY_PROMPT);
    if (wait_for_key_press(run.console) == AnswerEnd::ENDED_FROM_OUTSIDE) end_from_outside(run);
    console_write_raw(run.console, "\r\n");
  }
}

// The practice file as the copy offer names it: its path below the drive's
// root ("SUB\PROVA"), or the file's own name when that is too long to show.
Text offered_name(const DosPath& path) {
  Text name = path.text();
  if (name.size() > 3) name.remove_prefix(3);  // past "C:\"
  if (name.size() > COPY_OFFER_NAME_ROOM) name = name.substr(name.rfind('\\') + 1);
  return name;
}

// The closing prompt that offers to copy the written file at once: C asks
// for it (Run::copy_asked), any other key ends as the closing key prompt does.
void close_with_copy_offer(Run& run) {
  if (!waits_for_key(run)) return;
  console_write_raw(run.console, "\r\n");
  console_write_raw(run.console, COPY_OFFER_HEAD);
  console_write_raw(run.console, offered_name(run.practice_file));
  console_write_raw(run.console, COPY_OFFER_TAIL);
  Key key{KeyKind::IGNORED, 0};
  if (wait_for_key_press(run.console, &key) == AnswerEnd::ENDED_FROM_OUTSIDE) end_from_outside(run);
  console_write_raw(run.console, "\r\n");
  run.copy_asked = key.kind == KeyKind::CHARACTER && (key.byte == 'C' || key.byte == 'c');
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
    if (run.wait_before_closing && !run.practice_file.text().empty()) {
      close_with_copy_offer(run);
    } else {
      close_with_key_prompt(run);
    }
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

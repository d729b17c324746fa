/*
 * Wraps console and channel calls so that the caller needs no error handling: each result goes
 * through one of two checks, which either return or hand over to the program's ending functions,
 * which don't return.
 */
#include "services/run_steps.h"

#include "services/console.h"
#include "services/file_channel.h"
#include "services/program_end.h"
#include "services/run.h"

namespace dorva {
namespace {

void end_unless_entered(Run& run, AnswerEnd end) {
  // No case needs a break because the functions called after ENTERED are [[noreturn]]; one that
  // could return would fall into the next case.
  switch (end) {
    case AnswerEnd::ENTERED: return;
    case AnswerEnd::BREAK: end_abnormally(run, EXIT_INTERRUPTED);
    case AnswerEnd::END_OF_INPUT: report_run_time_error(run, ERROR_INPUT_PAST_END, ErrorSite::READ_ANSWER);
    case AnswerEnd::INPUT_FAILED: report_run_time_error(run, ERROR_DEVICE_IO, ErrorSite::READ_ANSWER);
    case AnswerEnd::ENDED_FROM_OUTSIDE: end_from_outside(run);
  }
}

// The code doubles as the exit status: 64, say, is reported and then passed on to end_abnormally
// as status 64.
void end_on_error(Run& run, int code, ErrorSite site) {
  if (code != ERROR_NONE) report_run_time_error(run, code, site);
}

}  // namespace

Answer ask_line_or_end(Run& run, Text prompt) {
  LineAnswer asked = ask_line(run.console, prompt);
  // Checked before the answer is used, so a caller never receives one from an interrupted or
  // failed read.
  end_unless_entered(run, asked.end);
  return asked.answer;
}

std::int16_t ask_integer_or_end(Run& run, Text prompt) {
  NumberAnswer asked = ask_integer(run.console, prompt);
  end_unless_entered(run, asked.end);
  return asked.value;
}

void wait_for_key_or_end(Run& run) { end_unless_entered(run, wait_for_key_press(run.console)); }

void open_channel_or_end(Run& run, Text name, int number) {
  // channels_of builds a fresh set of pointers for each call; the open channels themselves stay in
  // the table that run points to.
  end_on_error(run, open_output_channel(channels_of(run), name, number), ErrorSite::OPEN_CHANNEL);
}

void channel_write_text_or_end(Run& run, int channel, Text text) {
  end_on_error(run, channel_write_text(channels_of(run), channel, text), ErrorSite::WRITE_CHANNEL);
}

void channel_write_line_or_end(Run& run, int channel, Text text) {
  end_on_error(run, channel_write_line(channels_of(run), channel, text), ErrorSite::WRITE_CHANNEL);
}

void close_channel_or_end(Run& run, int number) {
  end_on_error(run, close_channel(channels_of(run), number), ErrorSite::CLOSE_CHANNEL);
}

}  // namespace dorva

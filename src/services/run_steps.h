// The steps of the run that may end it. Each asks a service (the console, the
// file channels), and when the outcome is not the one the run goes on with,
// ends the run the way the outcome says; so each returns only when the run
// goes on.
#pragma once

#include <cstdint>

#include "services/answer_editor.h"
#include "services/text.h"

namespace dorva {

struct Run;

// The answers of the dialogue (console.h): the break ends the run with status
// 130 after "*Interruzione*", the end of standard input with the run-time
// error "Input past end", the end from outside the host's way.
Answer ask_line_or_end(Run& run, Text prompt);
std::int16_t ask_integer_or_end(Run& run, Text prompt);

// The closing key prompt's wait for a key; the end from outside ends the run.
void wait_for_key_or_end(Run& run);

// The output channels (file_channel.h): a failure is reported with the code
// the channel gives and the place of the call (opening, writing, closing), and
// ends the run.
void open_channel_or_end(Run& run, Text name, int number);
void channel_write_text_or_end(Run& run, int channel, Text text);
void channel_write_line_or_end(Run& run, int channel, Text text);
void close_channel_or_end(Run& run, int number);

}  // namespace dorva

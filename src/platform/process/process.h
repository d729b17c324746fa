// The process itself: what is set up before anything else runs, and the ways
// it ends.
#pragma once

namespace dorva {

// Holds the standard streams open and takes over the signals or console
// events that end or interrupt the program, so that each reaches the program
// as a ConsoleEvent.
void process_start();

[[noreturn]] void process_exit(int status);

// Writes a text to standard output through stdio and flushes it, before the
// process is started (the usage, the version). False when it could not all
// be written: a full device, a closed stream, a pipe with no reader left,
// which fails the write rather than ending the process by a signal.
bool print_to_standard_output(const char* text);

// Ends the process the way the host's END event (the last one reported) would
// have ended it without dorva: by that signal on POSIX, so the parent sees it.
[[noreturn]] void process_end_from_outside();

}  // namespace dorva

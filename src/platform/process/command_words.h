// What the command line says and reads differently from one system to the
// next: the help's own spellings, where the manual is, the arguments as the
// user typed them, standard error for the line that names a wrong one, and
// how a run goes on as another command in the same window.
#pragma once

#include <cstddef>

namespace dorva {

// The system's own spelling of --help ("/?" on Windows), or null.
extern const char* const SYSTEM_HELP_SWITCH;

// The usage's last lines: where the whole manual is, with the line break.
// On Windows it names the folder dorva.exe runs from, where the manual is
// installed or unpacked beside it.
const char* manual_line();

// Argument `index` as the user typed it, in UTF-8. On Windows argv holds the
// ANSI code page, which has no room for most characters: the argument is
// read again from the wide command line. Elsewhere it is argv[index].
const char* typed_argument(int index, const char* const* argv);

// The whole argument vector in UTF-8, for the commands that take names of
// files: on Windows read again from the wide command line (argv as it came
// when that splits into another count of words), elsewhere argv itself.
// The vector lives for the run.
const char* const* command_arguments(int argc, const char* const* argv);

// Writes UTF-8 text to standard error: on the Windows console as its
// characters, with CR LF for LF when Windows reads it; elsewhere as it is.
void write_error_text(const char* text);

// What separates the folders of a path for the host: '/', or '\\' on Windows.
extern const char HOST_PATH_SEPARATOR;

// Starts dorva again in this process's place with `words` (the arguments
// after the program's name, UTF-8, ended by a null), in the same window with
// the same standard streams: by exec on POSIX; on Windows as a new process
// on the same console, waited for, whose status ends this one. Returns only
// when it could not be started.
void continue_as_command(const char* const* words);

}  // namespace dorva

// One line on standard error for a command, formatted as printf does. The
// text is UTF-8, as the names of files in it are: the Windows console shows
// it through its own calls.
#pragma once

namespace dorva {

// Standard output is flushed first, so that the line comes after what was
// printed before it. The line end is added.
void error_line(const char* format, ...);

// A command's argument refused: "dorva COMMAND: WHY; see 'dorva COMMAND
// --help'". Returns the status of a bad argument.
int refuse_line(const char* command, const char* why);

}  // namespace dorva

// The lines a command says on standard error: one formatted as printf does,
// a complaint, a file not read, an argument refused. The text is UTF-8, as
// the names of files in it are: the Windows console shows it through its own
// calls.
#pragma once

#include "commands/option_reader.h"

namespace dorva {

// Standard output is flushed first, so that the line comes after what was
// printed before it. The line end is added.
void error_line(const char* format, ...);

// One line on standard error: "dorva COMMAND: TEXT".
void complain(const char* command, const char* text);

// A file that could not be read: "dorva COMMAND: 'NAME' WHAT: REASON", the
// name shown as a name is ("'x' cannot be read: No such file or directory").
void complain_unreadable(const char* command, const char* name, const char* what, const char* reason);

// A record that could not be kept: "dorva COMMAND: OPENING PATH: REASON)",
// OPENING ending with its '(' ("the history was not kept ("); without the
// path and its colon when PATH is empty.
void complain_not_kept(const char* command, const char* opening, const char* path, const char* reason);

// A command's argument refused: "dorva COMMAND: WHY; see 'dorva COMMAND
// --help'". Returns the status of a bad argument.
int refuse_line(const char* command, const char* why);

// What a command's entry point does with its line read: -1 to show the help,
// 0 to run, else the status of refuse_line after its line.
int arguments_status(const char* command, ArgumentsRead read, const Refusal& why);

}  // namespace dorva

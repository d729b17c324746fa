// What the program asks of the terminal (the Windows console) beside its
// consoles: whether a standard stream is one, and how many rows it shows.
// terminal_posix and terminal_win32 answer, as the owners of the terminal.
#pragma once

namespace dorva {

bool standard_output_is_terminal();
bool standard_input_is_terminal();

// The rows of the terminal on standard output; 0 when not known or not a
// terminal.
int terminal_rows();

}  // namespace dorva

// Where a marked sheet, a picture of the progress or a JSON mark goes:
// standard output, as the terminal shows it or as redirected text, and a
// file of its own. Text comes in as UTF-8 with '\n' line ends; in a
// redirected stream or a file it goes out with the system's line ends
// (CR LF on Windows). A terminal's highlights come in as the bytes
// HIGHLIGHT_ON and HIGHLIGHT_OFF around the highlighted characters.
//
// POSIX terminal: ESC [7m before a highlighted character and ESC [27m after
// it; a text longer than the terminal goes through $PAGER (else `less -R`).
// Windows console: WriteConsoleW, the highlight as the console's reversed
// colours.
#pragma once

#include <string_view>

namespace dorva {

inline constexpr char HIGHLIGHT_ON = '\x01';
inline constexpr char HIGHLIGHT_OFF = '\x02';

bool standard_output_is_terminal();
bool standard_input_is_terminal();

// Whether the block characters of a bar chart can be shown: a UTF-8
// locale on POSIX (the sheet itself is UTF-8 whatever the locale), always
// on the Windows console and in Windows' redirected UTF-8 text.
bool block_characters_shown();

// The terminal's rows; 0 when not known or not a terminal.
int terminal_rows();

// Writes the whole text to standard output; false when it could not be
// written. Highlights are left out unless standard output is a terminal.
bool write_standard_output(std::string_view text);

// As write_standard_output, through the pager when standard output is a
// terminal with fewer rows than the text has lines.
bool show_standard_output(std::string_view text);

// Writes the text as the whole of the file at `path`, highlights left out:
// into a new file beside it, renamed over it only when all is written.
// false when it could not be written, with the reason.
bool write_text_file(const char* path, std::string_view text, char* reason, int reason_size);

}  // namespace dorva

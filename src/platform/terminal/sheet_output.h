// Where a marked sheet, a picture of the progress or a JSON mark goes on
// standard output, as the terminal shows it or as redirected text. Text
// comes in as UTF-8 with '\n' line ends; in a redirected stream it goes out
// with the system's line ends (CR LF on Windows). A terminal's highlights
// come in as the bytes HIGHLIGHT_ON and HIGHLIGHT_OFF around the highlighted
// characters.
//
// POSIX terminal: ESC [7m before a highlighted character and ESC [27m after
// it; a text longer than the terminal goes through the pager (pager_posix).
// Windows console: WriteConsoleW, the highlight as the console's reversed
// colours.
#pragma once

#include <cstddef>
#include <string_view>

namespace dorva {

inline constexpr char HIGHLIGHT_ON = '\x01';
inline constexpr char HIGHLIGHT_OFF = '\x02';

// What the text's marks become on their way out: the bytes for the start
// and the end of a highlight (empty: left out) and for a line end.
struct SheetBytes {
  std::string_view highlight_on;
  std::string_view highlight_off;
  std::string_view line_end;
};

// The line end of redirected text and of a file: "\n", or CR LF on Windows.
extern const std::string_view SYSTEM_LINE_END;

// Hands the bytes on to `to` as they go out.
using SheetWriter = bool (*)(void* to, const char* bytes, std::size_t count);

// Sends the text through `write` in pieces of at most SHEET_PIECE bytes,
// its marks turned into `bytes`; false as soon as a piece could not be
// written.
inline constexpr std::size_t SHEET_PIECE = 4096;
bool write_sheet_pieces(std::string_view text, const SheetBytes& bytes, SheetWriter write, void* to);

// Writes the whole text to standard output; false when it could not be
// written. Highlights are left out unless standard output is a terminal.
bool write_standard_output(std::string_view text);

// As write_standard_output, through the pager when standard output is a
// terminal with fewer rows than the text has lines.
bool show_standard_output(std::string_view text);

}  // namespace dorva

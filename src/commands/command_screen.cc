/*
 * Draws UTF-8 text as one-byte code page 437 cells, counting rows and columns from 1, and keeps
 * the screen's size in step with the window until the terminal is given back.
 */
#include "commands/command_screen.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace dorva {

int put_screen_text(Screen& screen, int row, int column, const char* text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  int length = 0;
  while (bytes[length] != 0) ++length;
  for (int at = 0; at < length && column <= screen.columns;) {
    int left = length - at;
    // At most 4 bytes are offered, the longest UTF-8 sequence. A failed read moves on by one byte,
    // so each bad byte gets its own '?'.
    Utf8Read read = utf8_read(bytes + at, left > 4 ? 4 : left);
    int byte = read.length > 0 ? cp437_from_code_point(read.code_point) : -1;
    screen_put_cell(screen, row, column++, static_cast<std::uint8_t>(byte > 0 ? byte : '?'));
    at += read.length > 0 ? read.length : 1;
  }
  return column;
}

void blank_screen(Screen& screen) {
  for (int row = 1; row <= screen.rows; ++row) {
    for (int column = 1; column <= screen.columns; ++column) screen_put_cell(screen, row, column, ' ');
  }
}

void fit_screen_to_window(Screen& screen, const HostConsole& console, LeastScreen least, Fit fit) {
  int columns = 0;
  int rows = 0;
  console.window_size(columns, rows);
  columns = std::clamp(columns, least.columns, MAX_SCREEN_COLUMNS);
  rows = std::clamp(rows, least.rows, MAX_SCREEN_ROWS);
  // AT_START initialises even at equal sizes; later an unchanged size keeps the drawn cells.
  if (fit == Fit::AT_START || columns != screen.columns || rows != screen.rows) screen_init(screen, columns, rows);
}

void leave_command_screen(Screen& screen, HostConsole& console) {
  blank_screen(screen);
  // The blank screen must be presented before restore() hands the terminal back.
  screen.row = 1;
  screen.column = 1;
  (void)console.present(screen, ScreenUpdate::LAST);
  console.restore();
}

}  // namespace dorva

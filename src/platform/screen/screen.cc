/*
 * Bytes enter through screen_write_byte, which either moves the cursor, clears, beeps or stores a
 * cell; nothing here reaches a terminal. Rows and columns count from 1, so array accesses subtract
 * one. Scrolls, clears and beeps are also noted in pending fields, which build_update uses and
 * resets. screen_init must come first, since the other functions rely on its clamped size.
 */
#include "platform/screen/screen.h"

#include <algorithm>
#include <cstring>

namespace dorva {
namespace {

constexpr std::uint8_t BLANK = ' ';

void blank_row(Screen& screen, int row) {
  std::memset(screen.cells[row - 1], BLANK, static_cast<std::size_t>(screen.columns));
}

void write_printable(Screen& screen, std::uint8_t byte) {
  // The wrap waits for the next printable byte: at width 80 the 80th character leaves the column
  // at 81, so filling the last row does not scroll by itself.
  if (screen.column > screen.columns) screen_line_break(screen);
  screen.cells[screen.row - 1][screen.column - 1] = byte;
  ++screen.column;
}

void write_tab(Screen& screen) {
  // At least one blank is written, so a tab at column 9 goes on to 17. Stops at the row's end
  // rather than wrapping.
  do {
    write_printable(screen, BLANK);
  } while ((screen.column - 1) % 8 != 0 && screen.column <= screen.columns);
}

void cursor_right(Screen& screen) {
  if (screen.column < screen.columns) {
    ++screen.column;
  } else if (screen.row < window_rows(screen)) {
    ++screen.row;
    screen.column = 1;
  }
}

void cursor_left(Screen& screen) {
  // A cursor waiting past the end counts as on the last column: at width 80, 81 goes to 79.
  int column = std::min(screen.column, screen.columns);
  if (column > 1) {
    screen.column = column - 1;
  } else if (screen.row > 1) {
    --screen.row;
    screen.column = screen.columns;
  } else {
    screen.column = 1;
  }
}

}  // namespace

void screen_init(Screen& screen, int columns, int rows) {
  screen.columns = std::clamp(columns, 1, MAX_SCREEN_COLUMNS);
  // Two rows at least, so the text window keeps one above the key line.
  screen.rows = std::clamp(rows, 2, MAX_SCREEN_ROWS);
  screen.key_line = false;
  screen.insert_cursor = false;
  screen.pending_beeps = 0;
  screen_clear(screen);
}

void screen_clear(Screen& screen) {
  for (int row = 1; row < screen.rows; ++row) blank_row(screen, row);
  screen_draw_key_line(screen);
  screen.row = 1;
  screen.column = 1;
  screen.clear_pending = true;
  // A clear repaints everything, so earlier scrolls no longer need sending.
  screen.pending_scrolls = 0;
}

void screen_scroll_window(Screen& screen) {
  int last = window_rows(screen);
  for (int row = 1; row < last; ++row) {
    std::memcpy(screen.cells[row - 1], screen.cells[row], static_cast<std::size_t>(screen.columns));
  }
  blank_row(screen, last);
  ++screen.pending_scrolls;
}

void screen_line_break(Screen& screen) {
  screen.column = 1;
  if (screen.row >= window_rows(screen)) {
    screen.row = window_rows(screen);
    screen_scroll_window(screen);
  } else {
    ++screen.row;
  }
}

void screen_beep(Screen& screen) { ++screen.pending_beeps; }

// Nothing is checked: the caller keeps row and column within the grid. The cursor stays put.
void screen_put_cell(Screen& screen, int row, int column, std::uint8_t byte) {
  screen.cells[row - 1][column - 1] = byte;
}

void screen_write_byte(Screen& screen, std::uint8_t byte) {
  switch (byte) {
    case 0x07: screen_beep(screen); break;
    case 0x09: write_tab(screen); break;
    case 0x0A:
    case 0x0D: screen_line_break(screen); break;
    case 0x0B:
      screen.row = 1;
      screen.column = 1;
      break;
    case 0x0C: screen_clear(screen); break;
    case 0x1C: cursor_right(screen); break;
    case 0x1D: cursor_left(screen); break;
    case 0x1E: screen.row = std::max(1, screen.row - 1); break;
    case 0x1F: screen.row = std::min(window_rows(screen), screen.row + 1); break;
    default: write_printable(screen, byte); break;
  }
}

// Ten fields of eight columns: "1" to "9" each followed by seven blanks, then
// "10" and six blanks; a blank row when the key line is off.
void screen_draw_key_line(Screen& screen) {
  int row = screen.rows;
  blank_row(screen, row);
  if (!screen.key_line) return;
  for (int field = 1; field <= 10; ++field) {
    int column = (field - 1) * 8 + 1;
    char digits[2] = {static_cast<char>('0' + field % 10), 0};
    int count = 1;
    if (field == 10) {
      digits[0] = '1';
      digits[1] = '0';
      count = 2;
    }
    // Fields beyond a narrow screen are cut: at 73 columns the last shows only "1".
    for (int k = 0; k < count && column + k <= screen.columns; ++k) {
      screen.cells[row - 1][column + k - 1] = static_cast<std::uint8_t>(digits[k]);
    }
  }
}

}  // namespace dorva

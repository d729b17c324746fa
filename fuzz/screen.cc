// The screen's byte writer over any bytes at any size, presented after each
// chunk of them. The cursor stays on the text window, the key line row is
// only ever changed by drawing the key line, every update fits its buffer, and
// a model terminal that plays the updates back shows exactly the screen's
// cells from the view's first row and column, with the cursor where the screen
// has it. A terminal smaller than the screen always shows the cursor's cell,
// shows the top rows again after a clear, shows column 1 when the cursor's
// cell allows, and otherwise moves its view only when the cursor leaves it;
// while the key line is on it shows the screen's last rows when the cursor is
// among them, else the key line on its own last row.
//
// Input: two bytes of columns (1 to 300), one of rows (2 to 100), one of the
// terminal's own size and set (bit 0: the same size as the screen, else from
// two more bytes; bit 1: a Latin-1 terminal, else UTF-8); then chunks, each an action byte, a length byte and that many
// bytes to write. Action bits: 01h present after the chunk, 02h toggle the key line, 04h toggle insert mode, 08h the
// terminal's content unknown, 10h a beep, 20h the terminal resized to the size in the chunk's first two bytes.
//
// The Windows console's presenter (screen_cells) gets the same screens on a
// window of the terminal's size: each update's rectangle lies in the window,
// the window its updates have built up equals a whole repaint of the screen,
// and the cursor stays in the window.
#include "platform/screen/screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "check.h"
#include "latin1_charset.h"
#include "model_terminal.h"
#include "platform/screen/screen_ansi.h"
#include "platform/screen/screen_cells.h"
#include "screen_checks.h"

using namespace dorva;

namespace {

Screen screen;
TerminalView view;
ModelTerminal terminal;
std::uint8_t key_line_row[MAX_SCREEN_COLUMNS];
const Latin1 latin1;

// The cell presenter's window as its updates leave it, and the views and
// screen copies it works on (the ANSI presenter uses up the pending beeps and
// scrolls of the screen itself).
CellView cell_view;
CellView repaint_view;
Screen cell_screen;
std::uint16_t window[MAX_SCREEN_ROWS][MAX_SCREEN_COLUMNS];

void present_cells_and_compare() {
  cell_screen = screen;
  CellUpdate update = build_cell_update(cell_view, cell_screen);
  if (update.write) {
    const CellRectangle& area = update.area;
    FUZZ_CHECK(0 <= area.left && area.left <= area.right && area.right < cell_view.columns);
    FUZZ_CHECK(0 <= area.top && area.top <= area.bottom && area.bottom < cell_view.rows);
    const ConsoleCell* cell = cell_view.cells;
    for (int row = area.top; row <= area.bottom; ++row) {
      for (int column = area.left; column <= area.right; ++column) {
        FUZZ_CHECK(cell->attribute == CELL_ATTRIBUTE);
        window[row][column] = cell->character;
        ++cell;
      }
    }
  }
  FUZZ_CHECK(0 <= update.cursor_row && update.cursor_row < cell_view.rows);
  FUZZ_CHECK(0 <= update.cursor_column && update.cursor_column < cell_view.columns);
  FUZZ_CHECK(update.beeps >= 0 && update.beeps <= 16);
  // A whole repaint from the same place shows what the updates built.
  repaint_view = cell_view;
  repaint_view.front_valid = false;
  cell_screen = screen;
  CellUpdate whole = build_cell_update(repaint_view, cell_screen);
  FUZZ_CHECK(whole.write && repaint_view.top == cell_view.top && repaint_view.left == cell_view.left);
  for (int row = 0; row < cell_view.rows; ++row) {
    for (int column = 0; column < cell_view.columns; ++column) {
      FUZZ_CHECK(window[row][column] == repaint_view.cells[row * cell_view.columns + column].character);
    }
  }
}

void present_both() {
  present_cells_and_compare();
  present_and_compare(view, screen, terminal);
}

void remember_key_line() { std::memcpy(key_line_row, screen.cells[screen.rows - 1], sizeof key_line_row); }

// The terminal changes size: its content is then unknown, to the model and to
// the view alike, as after SIGWINCH.
void resize_terminal(std::uint8_t columns_byte, std::uint8_t rows_byte) {
  view.columns = 1 + columns_byte * MAX_SCREEN_COLUMNS / 256;
  view.rows = 1 + rows_byte * MAX_SCREEN_ROWS / 256;
  view_invalidate(view);
  terminal.start(view.columns, view.rows);
  cell_view_resize(cell_view, view.columns, view.rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  int columns = 1 + (data[0] | data[1] << 8) % MAX_SCREEN_COLUMNS;
  int rows = 2 + data[2] % (MAX_SCREEN_ROWS - 1);
  int view_columns = columns;
  int view_rows = rows;
  std::size_t at = 4;
  if ((data[3] & 1) == 0 && size >= 6) {
    view_columns = 1 + data[4] * MAX_SCREEN_COLUMNS / 256;
    view_rows = 1 + data[5] * MAX_SCREEN_ROWS / 256;
    at = 6;
  }
  screen_init(screen, columns, rows);
  FUZZ_CHECK(screen.columns == columns && screen.rows == rows);
  view_init(view, -1, view_columns, view_rows);
  terminal.start(view.columns, view.rows);
  cell_view_init(cell_view, view.columns, view.rows);
  bool latin1_terminal = (data[3] & 2) != 0;
  view.charset = latin1_terminal ? &latin1.charset : &utf8_charset();
  terminal.byte_set = latin1_terminal ? latin1.characters : nullptr;
  remember_key_line();
  check_cursor(screen);
  while (at + 2 <= size) {
    std::uint8_t action = data[at];
    std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
    const std::uint8_t* bytes = data + at + 2;
    at += 2 + length;
    if ((action & 0x20) && length >= 2) {
      resize_terminal(bytes[0], bytes[1]);
      bytes += 2;
      length -= 2;
    }
    if (action & 0x02) {
      screen.key_line = !screen.key_line;
      screen_draw_key_line(screen);
      remember_key_line();
    }
    if (action & 0x04) screen.insert_cursor = !screen.insert_cursor;
    if (action & 0x08) {
      view_invalidate(view);
      cell_view.front_valid = false;
    }
    if (action & 0x10) screen_beep(screen);
    for (std::size_t k = 0; k < length; ++k) {
      screen_write_byte(screen, bytes[k]);
      check_cursor(screen);
      if (bytes[k] == 0x0C) remember_key_line();  // a clear draws the key line again
    }
    FUZZ_CHECK(std::memcmp(key_line_row, screen.cells[screen.rows - 1], static_cast<std::size_t>(screen.columns)) == 0);
    if (action & 0x01) present_both();
  }
  present_both();
  return 0;
}

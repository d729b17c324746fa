// The screen's byte writer over any bytes at any size, presented after each
// chunk of them. The cursor stays on the text window, the key line row is
// only ever changed by drawing the key line, every update fits its buffer, and
// a model terminal that plays the updates back shows exactly the screen's
// cells from the view's first row and column, with the cursor where the screen
// has it. A terminal smaller than the screen always shows the cursor's cell,
// shows the top rows again after a clear, shows column 1 when the cursor's
// cell allows, and otherwise moves its view only when the cursor leaves it.
//
// Input: two bytes of columns (1 to 300), one of rows (2 to 100), one of the
// terminal's own size (bit 0: the same as the screen, else from two more
// bytes); then chunks, each an action byte, a length byte and that many bytes
// to write. Action bits: 01h present after the chunk, 02h toggle the key line,
// 04h toggle insert mode, 08h the terminal's content unknown, 10h a beep, 20h
// the terminal resized to the size in the chunk's first two bytes.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>

#include "check.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/terminal_present_posix.h"
#include "model_terminal.h"

using namespace dorva;

namespace {

std::uint32_t decode_glyph(std::uint8_t byte) {
  Text utf8 = cp437_glyph_utf8(byte);
  auto lead = static_cast<std::uint8_t>(utf8[0]);
  if (utf8.size() == 1) return lead;
  std::uint32_t cp = lead & (0x7Fu >> utf8.size());
  for (std::size_t k = 1; k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<std::uint8_t>(utf8[k]) & 0x3Fu);
  return cp;
}

// The code point each cell byte shows, worked out once.
struct GlyphTable {
  std::uint32_t code_points[256];
  GlyphTable() {
    for (int byte = 0; byte < 256; ++byte) code_points[byte] = decode_glyph(static_cast<std::uint8_t>(byte));
  }
};
const GlyphTable glyphs;

Screen screen;
TerminalView view;
ModelTerminal terminal;
std::uint8_t key_line_row[MAX_SCREEN_COLUMNS];

void remember_key_line() { std::memcpy(key_line_row, screen.cells[screen.rows - 1], sizeof key_line_row); }

void check_cursor() {
  FUZZ_CHECK(screen.row >= 1 && screen.row <= screen.rows - 1);
  FUZZ_CHECK(screen.column >= 1 && screen.column <= screen.columns + 1);
  FUZZ_CHECK(screen.pending_scrolls >= 0 && screen.pending_beeps >= 0);
}

// Where the view must stand after an update. It shows the cursor's cell, and
// column 1 whenever the cursor's cell is on view from there. After a clear it
// starts from the screen's first row again, moved only as far as the cursor
// needs. Otherwise it stays put while the cursor's cell is on it.
void check_view_place(int old_top, int old_left, bool cleared) {
  int cell_column = std::min(screen.column, screen.columns);
  FUZZ_CHECK(view.top >= 1 && screen.row >= view.top && screen.row < view.top + view.rows);
  FUZZ_CHECK(view.left >= 1 && cell_column >= view.left && cell_column < view.left + view.columns);
  FUZZ_CHECK(view.top == 1 || view.top + view.rows - 1 <= screen.rows);
  FUZZ_CHECK(view.left == 1 || view.left + view.columns - 1 <= screen.columns);
  if (cell_column <= view.columns) {
    FUZZ_CHECK(view.left == 1);
  } else {
    bool left_fits = old_left + view.columns - 1 <= screen.columns;
    if (left_fits && cell_column >= old_left && cell_column < old_left + view.columns) {
      FUZZ_CHECK(view.left == old_left);
    }
  }
  if (cleared) {
    FUZZ_CHECK(view.top == std::max(1, screen.row - view.rows + 1));
  } else {
    bool top_fits = old_top == 1 || old_top + view.rows - 1 <= screen.rows;
    if (top_fits && screen.row >= old_top && screen.row < old_top + view.rows) FUZZ_CHECK(view.top == old_top);
  }
}

void present_and_compare() {
  int old_top = view.top;
  int old_left = view.left;
  bool cleared = screen.clear_pending;
  std::size_t length = build_update(view, screen);
  FUZZ_CHECK(length <= PRESENT_BUFFER_SIZE);
  FUZZ_CHECK(view.length == length);
  FUZZ_CHECK(screen.pending_scrolls == 0 && screen.pending_beeps == 0 && !screen.clear_pending);
  terminal.play(view.out, length);
  if (terminal.fault != nullptr) std::fprintf(stderr, "model terminal: %s\n", terminal.fault);
  FUZZ_CHECK(terminal.fault == nullptr);
  check_view_place(old_top, old_left, cleared);
  // The terminal shows the screen from row view.top and column view.left.
  int height = std::min(screen.rows - view.top + 1, view.rows);
  int width = std::min(screen.columns - view.left + 1, view.columns);
  for (int r = 1; r <= height; ++r) {
    for (int c = 1; c <= width; ++c) {
      FUZZ_CHECK(terminal.cells[r - 1][c - 1] ==
                 glyphs.code_points[screen.cells[view.top + r - 2][view.left + c - 2]]);
    }
  }
  FUZZ_CHECK(terminal.row == screen.row - view.top + 1);
  FUZZ_CHECK(terminal.column == std::min(screen.column, screen.columns) - view.left + 1);
  // Nothing changed since: the next update sends nothing.
  FUZZ_CHECK(build_update(view, screen) == 0);
}

// The terminal changes size: its content is then unknown, to the model and to
// the view alike, as after SIGWINCH.
void resize_terminal(std::uint8_t columns_byte, std::uint8_t rows_byte) {
  view.columns = 1 + columns_byte * MAX_SCREEN_COLUMNS / 256;
  view.rows = 1 + rows_byte * MAX_SCREEN_ROWS / 256;
  view_invalidate(view);
  terminal.start(view.columns, view.rows);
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
  remember_key_line();
  check_cursor();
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
    if (action & 0x08) view_invalidate(view);
    if (action & 0x10) screen_beep(screen);
    for (std::size_t k = 0; k < length; ++k) {
      screen_write_byte(screen, bytes[k]);
      check_cursor();
      if (bytes[k] == 0x0C) remember_key_line();  // a clear draws the key line again
    }
    FUZZ_CHECK(std::memcmp(key_line_row, screen.cells[screen.rows - 1], static_cast<std::size_t>(screen.columns)) == 0);
    if (action & 0x01) present_and_compare();
  }
  present_and_compare();
  return 0;
}

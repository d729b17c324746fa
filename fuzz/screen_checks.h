// The checks fuzz_screen makes at every update, for every fuzz target that
// presents a screen: the cursor on the text window, and each update played on
// a model terminal, which then shows exactly the screen's cells from the
// view's first row and column (with the key line on its last row while the
// key line is on and the view stops short of it), with the cursor where the
// screen has it, shown, while the view stands where it must.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "check.h"
#include "model_terminal.h"
#include "platform/screen/screen.h"
#include "platform/screen/screen_ansi.h"
#include "platform/text/cp437.h"

namespace dorva {

inline std::uint32_t decode_glyph(std::uint8_t byte) {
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
inline const GlyphTable glyphs;

// The character a terminal of the view's set shows for a cell byte: the
// glyph in UTF-8; in an 8-bit set the set's character of the byte sent, or
// the line-drawing set's.
inline std::uint32_t shown_code_point(const TerminalView& view, const ModelTerminal& terminal, std::uint8_t byte) {
  if (view.charset->utf8) return glyphs.code_points[byte];
  const TerminalGlyph& glyph = view.charset->glyphs[byte];
  auto sent = static_cast<std::uint8_t>(glyph.bytes[0]);
  if (glyph.line_drawing) return MODEL_LINE_DRAWING[sent - 0x5F];
  return static_cast<std::uint32_t>(terminal.byte_set[sent]);
}

// The cursor stays on the text window, at most one column past a row's end.
inline void check_cursor(const Screen& screen) {
  FUZZ_CHECK(screen.row >= 1 && screen.row <= screen.rows - 1);
  FUZZ_CHECK(screen.column >= 1 && screen.column <= screen.columns + 1);
  FUZZ_CHECK(screen.pending_scrolls >= 0 && screen.pending_beeps >= 0);
}

// Whether the view's last row shows the key line in place of a text row: the
// key line is on and the view, from `top`, stops short of the screen's last
// row, where the key line is.
inline bool key_line_on_last_row(const TerminalView& view, const Screen& screen, int top) {
  return screen.key_line && view.rows >= 2 && top + view.rows - 1 < screen.rows;
}

// How many rows of the view, from `top`, show the screen's rows from `top`.
inline int text_rows_on_view(const TerminalView& view, const Screen& screen, int top) {
  return key_line_on_last_row(view, screen, top) ? view.rows - 1 : view.rows;
}

// The screen row that the terminal's row r (from 1) shows.
inline int screen_row_shown(const TerminalView& view, const Screen& screen, int r) {
  if (r == view.rows && key_line_on_last_row(view, screen, view.top)) return screen.rows;
  return view.top + r - 1;
}

// Where the view must stand after an update. It shows the cursor's cell, and
// column 1 whenever the cursor's cell is on view from there. While the key
// line is on and the cursor's row is among the screen's last view.rows rows,
// the view shows those rows. Otherwise, after a clear it starts from the
// screen's first row again, moved only as far as the cursor needs, and at
// other times it stays put while the cursor's cell is on it.
inline void check_view_place(const TerminalView& view, const Screen& screen, int old_top, int old_left, bool cleared) {
  int cell_column = std::min(screen.column, screen.columns);
  FUZZ_CHECK(view.top >= 1 && screen.row >= view.top);
  FUZZ_CHECK(screen.row < view.top + text_rows_on_view(view, screen, view.top));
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
  int lowest_top = screen.rows - view.rows + 1;  // the view that ends with the key line's row
  if (screen.key_line && lowest_top > 1 && screen.row >= lowest_top) {
    FUZZ_CHECK(view.top == lowest_top);
  } else if (cleared) {
    int text_rows = screen.key_line && view.rows >= 2 ? view.rows - 1 : view.rows;
    FUZZ_CHECK(view.top == std::max(1, screen.row - text_rows + 1));
  } else {
    bool top_fits = old_top == 1 || old_top + view.rows - 1 <= screen.rows;
    bool on_view = screen.row >= old_top && screen.row < old_top + text_rows_on_view(view, screen, old_top);
    if (top_fits && on_view) FUZZ_CHECK(view.top == old_top);
  }
}

inline void present_and_compare(TerminalView& view, Screen& screen, ModelTerminal& terminal) {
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
  FUZZ_CHECK(!terminal.cursor_hidden);
  FUZZ_CHECK(!terminal.line_drawing);  // every update ends in ASCII
  check_view_place(view, screen, old_top, old_left, cleared);
  // The terminal shows the screen from row view.top and column view.left,
  // or the key line on its last row.
  int height = std::min(screen.rows - view.top + 1, view.rows);
  int width = std::min(screen.columns - view.left + 1, view.columns);
  for (int r = 1; r <= height; ++r) {
    const std::uint8_t* shown_row = screen.cells[screen_row_shown(view, screen, r) - 1];
    for (int c = 1; c <= width; ++c) {
      FUZZ_CHECK(terminal.cells[r - 1][c - 1] == shown_code_point(view, terminal, shown_row[view.left + c - 2]));
    }
  }
  FUZZ_CHECK(terminal.row == screen.row - view.top + 1);
  FUZZ_CHECK(terminal.column == std::min(screen.column, screen.columns) - view.left + 1);
  // Nothing changed since: the next update sends nothing.
  FUZZ_CHECK(build_update(view, screen) == 0);
}

}  // namespace dorva

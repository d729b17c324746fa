// The checks fuzz_screen makes at every update, for every fuzz target that
// presents a screen: the cursor on the text window, and each update played on
// a model terminal, which then shows exactly the screen's cells from the
// view's first row and column, with the cursor where the screen has it, shown,
// while the view stands where it must.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "check.h"
#include "model_terminal.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/screen_ansi.h"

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

// Where the view must stand after an update. It shows the cursor's cell, and
// column 1 whenever the cursor's cell is on view from there. After a clear it
// starts from the screen's first row again, moved only as far as the cursor
// needs. Otherwise it stays put while the cursor's cell is on it.
inline void check_view_place(const TerminalView& view, const Screen& screen, int old_top, int old_left,
                             bool cleared) {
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
  // The terminal shows the screen from row view.top and column view.left.
  int height = std::min(screen.rows - view.top + 1, view.rows);
  int width = std::min(screen.columns - view.left + 1, view.columns);
  for (int r = 1; r <= height; ++r) {
    for (int c = 1; c <= width; ++c) {
      FUZZ_CHECK(terminal.cells[r - 1][c - 1] ==
                 shown_code_point(view, terminal, screen.cells[view.top + r - 2][view.left + c - 2]));
    }
  }
  FUZZ_CHECK(terminal.row == screen.row - view.top + 1);
  FUZZ_CHECK(terminal.column == std::min(screen.column, screen.columns) - view.left + 1);
  // Nothing changed since: the next update sends nothing.
  FUZZ_CHECK(build_update(view, screen) == 0);
}

}  // namespace dorva

// The screen's byte writer over any bytes at any size, presented after each
// chunk of them. The cursor stays on the text window, the key line row is
// only ever changed by drawing the key line, every update fits its buffer, and
// a model terminal that plays the updates back shows exactly the screen's
// cells with the cursor where the screen has it.
//
// Input: two bytes of columns (1 to 300), one of rows (2 to 100), one of the
// terminal's own size (bit 0: the same as the screen, else from two more
// bytes); then chunks, each an action byte, a length byte and that many bytes
// to write.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/terminal_present.h"

using namespace dorva;

namespace {

// What a terminal does with the bytes build_update sends: only the sequences
// it is meant to send are understood; anything else is a failed check.
struct ModelTerminal {
  int columns, rows;
  std::uint32_t cells[MAX_SCREEN_ROWS][MAX_SCREEN_COLUMNS];  // code points
  int row, column;    // 1-based
  bool wrap_pending;  // a glyph went into the last column
  int top, bottom;    // scrolling region

  void start(int c, int r) {
    columns = c;
    rows = r;
    for (int k = 0; k < rows; ++k) std::fill(cells[k], cells[k] + columns, 0xFFFFFFFFu);  // unknown
    row = column = 1;
    wrap_pending = false;
    top = 1;
    bottom = rows;
  }

  void scroll_up() {
    for (int r = top; r < bottom; ++r) std::memcpy(cells[r - 1], cells[r], sizeof cells[r]);
    std::fill(cells[bottom - 1], cells[bottom - 1] + columns, 0x20u);
  }

  void line_feed() {
    wrap_pending = false;
    if (row == bottom) scroll_up();
    else if (row < rows) ++row;
  }

  void glyph(std::uint32_t cp) {
    if (wrap_pending) {
      column = 1;
      line_feed();
    }
    cells[row - 1][column - 1] = cp;
    if (column == columns) wrap_pending = true;
    else ++column;
  }

  // ESC [ parameters final; returns the bytes taken.
  std::size_t csi(const char* bytes, std::size_t count) {
    std::size_t i = 2;
    bool question = i < count && bytes[i] == '?';
    if (question) ++i;
    int values[2] = {0, 0};
    int fields = 0;
    bool digits = false;
    for (; i < count && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';'); ++i) {
      if (bytes[i] == ';') {
        FUZZ_CHECK(fields < 1);
        ++fields;
      } else {
        values[fields] = values[fields] * 10 + (bytes[i] - '0');
        digits = true;
      }
    }
    FUZZ_CHECK(i < count);
    char final = bytes[i];
    if (question) {
      FUZZ_CHECK(values[0] == 25 && (final == 'l' || final == 'h'));
      return i + 1;
    }
    if (final == ' ') {
      FUZZ_CHECK(i + 1 < count && bytes[i + 1] == 'q');
      return i + 2;
    }
    wrap_pending = false;
    switch (final) {
      case 'H':
        row = std::clamp(values[0] == 0 ? 1 : values[0], 1, rows);
        column = std::clamp(values[1] == 0 ? 1 : values[1], 1, columns);
        break;
      case 'J':
        FUZZ_CHECK(values[0] == 2);
        for (int r = 0; r < rows; ++r) std::fill(cells[r], cells[r] + columns, 0x20u);
        break;
      case 'C':
        FUZZ_CHECK(digits);
        column = std::min(columns, column + std::max(1, values[0]));
        break;
      case 'D':
        FUZZ_CHECK(digits);
        column = std::max(1, column - std::max(1, values[0]));
        break;
      case 'r':
      {
        int new_top = fields > 0 || digits ? std::max(1, values[0]) : 1;
        int new_bottom = fields > 0 ? std::min(rows, values[1]) : rows;
        // As xterm does: a region of less than two rows is ignored.
        if (new_top < new_bottom) {
          top = new_top;
          bottom = new_bottom;
          row = column = 1;
        }
        break;
      }
      default:
        FUZZ_CHECK(!"an escape sequence that presenting never sends");
    }
    return i + 1;
  }

  void play(const char* bytes, std::size_t count) {
    std::size_t i = 0;
    while (i < count) {
      auto byte = static_cast<std::uint8_t>(bytes[i]);
      if (byte == 0x1B) {
        FUZZ_CHECK(i + 1 < count && bytes[i + 1] == '[');
        i += csi(bytes + i, count - i);
      } else if (byte == '\r') {
        column = 1;
        wrap_pending = false;
        ++i;
      } else if (byte == '\n') {
        line_feed();
        ++i;
      } else if (byte == 0x07) {
        ++i;
      } else if (byte == '\b') {
        column = std::max(1, column - 1);
        wrap_pending = false;
        ++i;
      } else {
        FUZZ_CHECK(byte >= 0x20);
        int length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        FUZZ_CHECK(i + length <= count);
        std::uint32_t cp = length == 1 ? byte : byte & (0x7Fu >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<std::uint8_t>(bytes[i + k]) & 0x3Fu);
        glyph(cp);
        i += length;
      }
    }
  }
};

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

void present_and_compare() {
  std::size_t length = build_update(view, screen);
  FUZZ_CHECK(length <= PRESENT_BUFFER_SIZE);
  FUZZ_CHECK(view.length == length);
  FUZZ_CHECK(screen.pending_scrolls == 0 && screen.pending_beeps == 0 && !screen.clear_pending);
  terminal.play(view.out, length);
  // A terminal with fewer rows shows the screen from view.top, with the
  // cursor's row among them.
  FUZZ_CHECK(view.top >= 1 && screen.row >= view.top && screen.row < view.top + view.rows);
  int height = std::min(screen.rows - view.top + 1, view.rows);
  int width = std::min(screen.columns, view.columns);
  for (int r = 1; r <= height; ++r) {
    for (int c = 1; c <= width; ++c) {
      FUZZ_CHECK(terminal.cells[r - 1][c - 1] ==
                 glyphs.code_points[screen.cells[view.top + r - 2][c - 1]]);
    }
  }
  FUZZ_CHECK(terminal.row == screen.row - view.top + 1);
  FUZZ_CHECK(terminal.column == std::min({screen.column, screen.columns, view.columns}));
  // Nothing changed since: the next update sends nothing.
  FUZZ_CHECK(build_update(view, screen) == 0);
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

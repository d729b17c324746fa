// A model terminal for the presenter's tests and its fuzz target: it plays
// back the bytes of the updates as a terminal of that size would and keeps the
// code point in each cell. It understands only the sequences the presenter is
// meant to send; any other byte or sequence stops it and names the fault.
// It takes UTF-8, or an 8-bit set given by the character of each byte, with
// the VT100 line-drawing set switched in by ESC ( 0 and out by ESC ( B.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/screen/screen.h"

// The characters of the line-drawing set's letters 5Fh-7Eh, as xterm draws them.
inline constexpr std::uint32_t MODEL_LINE_DRAWING[32] = {
    0x00A0, 0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1, 0x2424, 0x240B,
    0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C,
    0x2524, 0x2534, 0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,
};

namespace dorva {

struct ModelTerminal {
  static constexpr std::uint32_t UNKNOWN = 0xFFFFFFFFu;  // a cell never drawn since start

  int columns, rows;
  std::uint32_t cells[MAX_SCREEN_ROWS][MAX_SCREEN_COLUMNS];  // code points
  int row, column;                                           // the cursor, 1-based
  bool wrap_pending;                                         // a glyph went into the last column
  int top, bottom;                                           // scrolling region
  const char* fault;                       // the first thing not understood; nullptr while all is well
  bool cursor_hidden;                      // ESC [ ? 25 l came last, not h
  int shape;                               // the cursor shape last asked for: 0 the terminal's default, -1 none yet
  const std::int32_t* byte_set = nullptr;  // an 8-bit set's character of each byte; UTF-8 when null
  bool line_drawing;                       // ESC ( 0 came last, not ESC ( B

  // A terminal of that size whose content is unknown, as after a resize.
  void start(int c, int r) {
    columns = c;
    rows = r;
    for (int k = 0; k < rows; ++k) std::fill(cells[k], cells[k] + columns, UNKNOWN);
    row = column = 1;
    wrap_pending = false;
    top = 1;
    bottom = rows;
    fault = nullptr;
    cursor_hidden = false;
    shape = -1;
    line_drawing = false;
  }

  void play(const char* bytes, std::size_t count) {
    std::size_t i = 0;
    while (i < count && fault == nullptr) {
      auto byte = static_cast<std::uint8_t>(bytes[i]);
      if (byte == 0x1B && i + 1 < count && bytes[i + 1] == '(') {
        i += designate(bytes + i, count - i);
      } else if (byte == 0x1B) {
        if (i + 1 >= count || bytes[i + 1] != '[') return fail("ESC not followed by [ or (");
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
      } else if (byte_set != nullptr) {
        set_glyph(byte);
        ++i;
      } else {
        i += utf8_glyph(bytes + i, count - i);
      }
    }
  }

 private:
  void fail(const char* what) {
    if (fault == nullptr) fault = what;
  }

  void scroll_up() {
    for (int r = top; r < bottom; ++r) std::memcpy(cells[r - 1], cells[r], sizeof cells[r]);
    std::fill(cells[bottom - 1], cells[bottom - 1] + columns, 0x20u);
  }

  void line_feed() {
    wrap_pending = false;
    if (row == bottom) {
      scroll_up();
    } else if (row < rows) {
      ++row;
    }
  }

  void glyph(std::uint32_t cp) {
    if (wrap_pending) {
      column = 1;
      line_feed();
    }
    cells[row - 1][column - 1] = cp;
    if (column == columns) {
      wrap_pending = true;
    } else {
      ++column;
    }
  }

  // ESC ( 0 or ESC ( B; returns the bytes taken.
  std::size_t designate(const char* bytes, std::size_t count) {
    if (byte_set == nullptr) {
      fail("a switch of set on a UTF-8 terminal");
      return count;
    }
    if (count < 3 || (bytes[2] != '0' && bytes[2] != 'B')) {
      fail("ESC ( other than 0 and B");
      return count;
    }
    line_drawing = bytes[2] == '0';
    return 3;
  }

  // One byte of the 8-bit set, or of the line-drawing set while it is in use.
  void set_glyph(std::uint8_t byte) {
    if (byte < 0x20 || byte_set[byte] < 0x20 || (byte >= 0x7F && byte_set[byte] < 0xA0)) {
      return fail("a byte that is no printable character of the set");
    }
    if (line_drawing && byte >= 0x5F && byte <= 0x7E) return glyph(MODEL_LINE_DRAWING[byte - 0x5F]);
    glyph(static_cast<std::uint32_t>(byte_set[byte]));
  }

  // One UTF-8 character; returns the bytes taken.
  std::size_t utf8_glyph(const char* bytes, std::size_t count) {
    auto lead = static_cast<std::uint8_t>(bytes[0]);
    if (lead < 0x20) {
      fail("a control byte the presenter never sends");
      return count;
    }
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (length > count) {
      fail("a UTF-8 character cut short");
      return count;
    }
    std::uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<std::uint8_t>(bytes[k]) & 0x3Fu);
    glyph(cp);
    return length;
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
        if (fields == 1) {
          fail("more than two parameters");
          return count;
        }
        ++fields;
      } else {
        values[fields] = values[fields] * 10 + (bytes[i] - '0');
        digits = true;
      }
    }
    if (i >= count) {
      fail("an escape sequence cut short");
      return count;
    }
    char final = bytes[i];
    if (question) {
      // The visible cursor, xterm's Alt mode, the Linux console's cursor shape.
      bool mode = (values[0] == 25 && (final == 'l' || final == 'h')) ||
                  (values[0] == 1036 && (final == 'h' || final == 's' || final == 'r'));
      bool linux_cursor = final == 'c' && (values[0] == 0 || values[0] == 2 || values[0] == 8);
      if (!mode && !linux_cursor) fail("a private sequence other than ?25 l/h, ?1036 s/h/r, ?0/2/8 c");
      if (values[0] == 25) cursor_hidden = final == 'l';
      if (linux_cursor) shape = values[0];
      return i + 1;
    }
    if (final == ' ') {
      if (i + 1 >= count || bytes[i + 1] != 'q') fail("ESC [ n SP not followed by q");
      shape = values[0];
      return i + 2;
    }
    wrap_pending = false;
    switch (final) {
      case 'H':
        row = std::clamp(values[0] == 0 ? 1 : values[0], 1, rows);
        column = std::clamp(values[1] == 0 ? 1 : values[1], 1, columns);
        break;
      case 'J':
        if (values[0] != 2) fail("an erase other than the whole display");
        for (int r = 0; r < rows; ++r) std::fill(cells[r], cells[r] + columns, 0x20u);
        break;
      case 'C':
        if (!digits) fail("ESC [ C without a count");
        column = std::min(columns, column + std::max(1, values[0]));
        break;
      case 'D':
        if (!digits) fail("ESC [ D without a count");
        column = std::max(1, column - std::max(1, values[0]));
        break;
      case 'r':
        set_region(fields > 0 || digits ? std::max(1, values[0]) : 1, fields > 0 ? std::min(rows, values[1]) : rows);
        break;
      default: fail("an escape sequence that presenting never sends");
    }
    return i + 1;
  }

  // As xterm does: a region of less than two rows is ignored.
  void set_region(int new_top, int new_bottom) {
    if (new_top >= new_bottom) return;
    top = new_top;
    bottom = new_bottom;
    row = column = 1;
  }
};

}  // namespace dorva

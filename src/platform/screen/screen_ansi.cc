#include "platform/screen/screen_ansi.h"

#include <algorithm>
#include <cstring>

#include "platform/screen/view_origin.h"
#include "platform/text/fixed_text.h"

namespace dorva {
namespace {

constexpr int MAX_BEEPS_PER_UPDATE = 16;

constexpr std::uint8_t BLANK = ' ';

void put(TerminalView& view, const char* bytes, std::size_t count) {
  std::memcpy(view.out + view.length, bytes, count);
  view.length += count;
}

void put_text(TerminalView& view, const char* text) { put(view, text, std::strlen(text)); }

void put_number(TerminalView& view, int value) {
  view.length += static_cast<std::size_t>(write_decimal(view.out + view.length, static_cast<unsigned>(value)));
}

void put_csi(TerminalView& view, int a, int b, char final) {
  put_text(view, "\x1b[");
  put_number(view, a);
  if (b >= 0) {
    view.out[view.length++] = ';';
    put_number(view, b);
  }
  view.out[view.length++] = final;
}

// Moves the terminal's cursor with the shortest sequence that is safe.
void move_to(TerminalView& view, int row, int column) {
  if (view.cursor_row == row && view.cursor_column == column) return;
  if (view.cursor_row > 0 && column == 1) {
    if (view.cursor_row == row) {
      put_text(view, "\r");
      view.cursor_column = 1;
      return;
    }
    if (view.cursor_row + 1 == row) {
      put_text(view, "\r\n");
      view.cursor_row = row;
      view.cursor_column = 1;
      return;
    }
  }
  if (view.cursor_row == row && view.cursor_column > 0 && column > view.cursor_column) {
    put_csi(view, column - view.cursor_column, -1, 'C');
  } else if (view.cursor_row == row && view.cursor_column == column + 1) {
    put_text(view, "\b");  // one column back, as after Backspace
  } else if (view.cursor_row == row && view.cursor_column > column) {
    put_csi(view, view.cursor_column - column, -1, 'D');
  } else {
    put_csi(view, row, column, 'H');
  }
  view.cursor_row = row;
  view.cursor_column = column;
}

// A space between two lines needs no switch back: it is a space in the
// line-drawing set too. (Other bytes below 5Fh are the same in xterm's, but
// not in every terminal's: the Linux console draws arrows for + , - .)
bool same_in_both_sets(const TerminalGlyph& glyph) { return glyph.length == 1 && glyph.bytes[0] == ' '; }

void enter_line_drawing(TerminalView& view) {
  put_text(view, "\x1b(0");
  view.line_drawing_on = true;
}

void leave_line_drawing(TerminalView& view) {
  put_text(view, "\x1b(B");
  view.line_drawing_on = false;
}

void send_cell(TerminalView& view, int row, int column, std::uint8_t byte) {
  const TerminalGlyph& glyph = view.charset->glyphs[byte];
  if (glyph.line_drawing && !view.line_drawing_on) {
    enter_line_drawing(view);
  } else if (!glyph.line_drawing && view.line_drawing_on && !same_in_both_sets(glyph)) {
    leave_line_drawing(view);
  }
  put(view, glyph.bytes, glyph.length);
  view.front[row - 1][column - 1] = byte;
  // After the last column the terminal waits to wrap; its position is then unknown.
  if (column >= view.columns) {
    view.cursor_row = 0;
    view.cursor_column = 0;
  } else {
    view.cursor_column = column + 1;
  }
}

void erase_all(TerminalView& view) {
  put_text(view, "\x1b[H\x1b[2J");
  for (int row = 0; row < MAX_SCREEN_ROWS; ++row) std::memset(view.front[row], BLANK, MAX_SCREEN_COLUMNS);
  view.cursor_row = 1;
  view.cursor_column = 1;
  view.front_valid = true;
}

// Scrolls the terminal's text window as the screen's was scrolled, so that a
// line break on the last row costs a few bytes rather than a repaint. It needs
// every row of the window on the terminal; a view panned sideways is fine, as
// whole rows move.
void send_scrolls(TerminalView& view, Screen& screen) {
  int window = window_rows(screen);
  int count = screen.pending_scrolls;
  screen.pending_scrolls = 0;
  // Terminals ignore a scrolling region of one row, so a one-row window is
  // repainted by the row diff instead.
  if (count <= 0 || window > view.rows || window < 2 || view.top != 1) return;
  if (count >= window) count = window;
  put_csi(view, 1, window, 'r');
  put_csi(view, window, 1, 'H');
  for (int k = 0; k < count; ++k) put_text(view, "\n");
  put_text(view, "\x1b[r");
  view.cursor_row = 0;
  view.cursor_column = 0;
  for (int row = 0; row < window; ++row) {
    if (row + count < window) {
      std::memcpy(view.front[row], view.front[row + count], MAX_SCREEN_COLUMNS);
    } else {
      std::memset(view.front[row], BLANK, MAX_SCREEN_COLUMNS);
    }
  }
}

// Sends the changed cells of one row; a short run of unchanged cells between
// two changes is sent again when that is cheaper than a cursor move.
int send_row(TerminalView& view, const Screen& screen, int row) {
  int width = std::min(screen.columns - view.left + 1, view.columns);
  const std::uint8_t* want = screen.cells[screen_row_on_view(view.top, view.rows, row, screen) - 1] + (view.left - 1);
  std::uint8_t* have = view.front[row - 1];
  int runs = 0;
  int column = 1;
  while (column <= width) {
    if (want[column - 1] == have[column - 1]) {
      ++column;
      continue;
    }
    ++runs;
    move_to(view, row, column);
    int start = column;
    int last_change = column;
    while (column <= width) {
      if (want[column - 1] != have[column - 1]) {
        last_change = column;
      } else if (column - last_change > 4) {
        break;
      }
      ++column;
    }
    for (int c = start; c <= last_change; ++c) send_cell(view, row, c, want[c - 1]);
    column = last_change + 1;
  }
  return runs;
}

// `shape` in the numbers of ESC [ n SP q: 0 the default, 2 block, 4 underline.
void put_cursor_shape(TerminalView& view, int shape) {
  if (view.cursor_style == CursorStyle::LINUX) {
    put_text(view, "\x1b[?");
    put_number(view, shape == 2 ? 8 : shape == 4 ? 2 : 0);
    view.out[view.length++] = 'c';
    return;
  }
  put_csi(view, shape, -1, ' ');
  view.out[view.length++] = 'q';
}

void send_cursor_shape(TerminalView& view, const Screen& screen) {
  int shape = view.closing ? 0 : screen.insert_cursor ? 2 : 4;  // 0: the default
  if (view.shape_sent == shape) return;
  put_cursor_shape(view, shape);
  view.shape_sent = shape;
}

// Alt as an ESC prefix from the first update on: the terminal's own setting
// is saved first and restored with the last update, whatever it was.
void send_alt_mode(TerminalView& view) {
  bool wanted = view.alt_escape && !view.closing;
  if (view.alt_escape_sent == wanted) return;
  put_text(view, wanted ? "\x1b[?1036s\x1b[?1036h" : "\x1b[?1036r");
  view.alt_escape_sent = wanted;
}

}  // namespace

void view_init(TerminalView& view, int fd, int columns, int rows) {
  view.fd = fd;
  view.cursor_style = CursorStyle::DECSCUSR;
  view.charset = &utf8_charset();
  view.line_drawing_on = false;
  view.alt_escape = false;
  view.alt_escape_sent = false;
  view.columns = std::clamp(columns, 1, MAX_SCREEN_COLUMNS);
  view.rows = std::clamp(rows, 1, MAX_SCREEN_ROWS);
  view.top = 1;
  view.left = 1;
  view.front_valid = false;
  view.cursor_row = 0;
  view.cursor_column = 0;
  view.shape_sent = 0;
  view.closing = false;
  view.length = 0;
  view.writes = 0;
  view.bytes_sent = 0;
}

void view_invalidate(TerminalView& view) { view.front_valid = false; }

std::size_t build_update(TerminalView& view, Screen& screen) {
  // The update starts with "hide the cursor"; it is taken out again when the
  // change is small and in one place.
  view.length = 0;
  put_text(view, "\x1b[?25l");
  const std::size_t body = view.length;
  if (follow_cursor(view.top, view.left, view.rows, view.columns, screen)) view.front_valid = false;
  bool repaint = !view.front_valid || screen.clear_pending || screen.pending_scrolls > 0;
  if (!view.front_valid || screen.clear_pending) {
    erase_all(view);
    screen.pending_scrolls = 0;
  }
  screen.clear_pending = false;
  send_scrolls(view, screen);
  int runs = 0;
  int height = std::min(screen.rows - view.top + 1, view.rows);
  for (int row = 1; row <= height; ++row) runs += send_row(view, screen, row);
  // Between updates the terminal is in ASCII, whatever comes next.
  if (view.line_drawing_on) leave_line_drawing(view);
  bool moved_around = repaint || runs > 1;
  move_to(view, screen.row - view.top + 1, cursor_cell_column(screen) - view.left + 1);
  send_cursor_shape(view, screen);
  send_alt_mode(view);
  // One BEL for each refused key, up to the sixteen keys a keyboard buffer
  // holds; a longer burst still beeps sixteen times.
  int beeps = std::min(screen.pending_beeps, MAX_BEEPS_PER_UPDATE);
  for (int beep = 0; beep < beeps; ++beep) put_text(view, "\x07");
  screen.pending_beeps = 0;
  if (view.length == body) {
    view.length = 0;
    return 0;
  }
  if (moved_around || view.length - body > 64) {
    put_text(view, "\x1b[?25h");
  } else {
    // A small change in one place: no need to hide the cursor.
    std::memmove(view.out, view.out + body, view.length - body);
    view.length -= body;
  }
  return view.length;
}

std::size_t build_release_bytes(TerminalView& view, ReleaseModes modes, ReleaseCursor cursor) {
  const bool all = modes == ReleaseModes::ALL;
  const bool below = cursor == ReleaseCursor::BELOW;
  view.length = 0;
  if (below) {
    put_csi(view, view.rows, 1, 'H');
    put_text(view, "\r\n");
  }
  if (all) put_text(view, "\x1b[?25h");
  if (all || view.shape_sent != 0) put_cursor_shape(view, 0);
  // Only a saved setting can be restored: before the save, the terminal still
  // has its own.
  if (view.alt_escape_sent) put_text(view, "\x1b[?1036r");
  if (all && !view.charset->utf8) put_text(view, "\x1b(B");
  return view.length;
}

std::size_t build_release(TerminalView& view, ReleaseModes modes, ReleaseCursor cursor) {
  build_release_bytes(view, modes, cursor);
  view.line_drawing_on = false;
  view.shape_sent = 0;
  view.alt_escape_sent = false;
  view.front_valid = false;
  view.cursor_row = 0;
  view.cursor_column = 0;
  return view.length;
}

}  // namespace dorva

/*
 * Turns the difference between the screen and a stored copy of the window into one rectangle of
 * cells. An update first lets the view follow the cursor, then looks for cells that differ from
 * the copy, and finally fills the rectangle and the copy together. The copy and the origin carry
 * over between updates, so the view has to be initialised once before the first. A resize or a
 * moved origin invalidates the copy and leads to a full repaint.
 */
#include "platform/screen/screen_cells.h"

#include <algorithm>

#include "platform/screen/view_origin.h"
#include "platform/text/cp437.h"

namespace dorva {
namespace {

constexpr int MAX_BEEPS_PER_UPDATE = 16;

constexpr std::uint8_t BLANK = ' ';

// The byte a window cell should show; blank outside the screen.
std::uint8_t wanted(const CellView& view, const Screen& screen, int row, int column) {
  int screen_row = screen_row_on_view(view.top, view.rows, row + 1, screen);
  int screen_column = view.left + column;
  // A window may be larger than the screen; this test comes before the array is indexed.
  if (screen_row > screen.rows || screen_column > screen.columns) return BLANK;
  return screen.cells[screen_row - 1][screen_column - 1];
}

// Widens the rectangle to hold the cell.
void include(CellRectangle& area, bool& any, int row, int column) {
  if (!any) {
    area = {column, row, column, row};
    any = true;
    return;
  }
  area.left = std::min(area.left, column);
  area.right = std::max(area.right, column);
  area.top = std::min(area.top, row);
  area.bottom = std::max(area.bottom, row);
}

}  // namespace

void cell_view_init(CellView& view, int columns, int rows) {
  view.top = 1;
  view.left = 1;
  cell_view_resize(view, columns, rows);
}

void cell_view_resize(CellView& view, int columns, int rows) {
  view.columns = std::clamp(columns, 1, MAX_SCREEN_COLUMNS);
  view.rows = std::clamp(rows, 1, MAX_SCREEN_ROWS);
  view.front_valid = false;
}

CellUpdate build_cell_update(CellView& view, Screen& screen) {
  CellUpdate update{};
  // This has to run before clear_pending is reset below, because row_on_top reads that flag to
  // return to row 1.
  if (follow_cursor(view.top, view.left, view.rows, view.columns, screen)) view.front_valid = false;
  // Scrolls and clears need nothing of their own: the cells they changed
  // differ from the front and are written with the rest.
  screen.pending_scrolls = 0;
  screen.clear_pending = false;
  bool any = false;
  if (!view.front_valid) {
    update.area = {0, 0, view.columns - 1, view.rows - 1};
    any = true;
  } else {
    for (int row = 0; row < view.rows; ++row) {
      for (int column = 0; column < view.columns; ++column) {
        if (view.front[row][column] != wanted(view, screen, row, column)) include(update.area, any, row, column);
      }
    }
  }
  update.write = any;
  if (any) {
    // Cells are packed by the rectangle's width, not the window's: for columns 3 to 5, cells[3] is
    // already column 3 of the second row.
    ConsoleCell* cell = view.cells;
    for (int row = update.area.top; row <= update.area.bottom; ++row) {
      for (int column = update.area.left; column <= update.area.right; ++column) {
        std::uint8_t byte = wanted(view, screen, row, column);
        view.front[row][column] = byte;
        *cell++ = ConsoleCell{cp437_code_point(byte), CELL_ATTRIBUTE};
      }
    }
    view.front_valid = true;
  }
  update.cursor_row = std::clamp(screen.row - view.top, 0, view.rows - 1);
  update.cursor_column = std::clamp(cursor_cell_column(screen) - view.left, 0, view.columns - 1);
  update.insert_cursor = screen.insert_cursor;
  // Beeps above the limit are dropped, not kept for the next update, since the count is zeroed
  // next.
  update.beeps = std::min(screen.pending_beeps, MAX_BEEPS_PER_UPDATE);
  screen.pending_beeps = 0;
  return update;
}

}  // namespace dorva

/*
 * Works out the origin of a view smaller than the screen from its present origin and the cursor.
 * Rows and columns are settled separately, and follow_cursor stores both and reports a move. The
 * key line may replace the last row without changing the origin.
 */
#include "platform/screen/view_origin.h"

#include <algorithm>

namespace dorva {

int cursor_cell_column(const Screen& screen) { return std::min(screen.column, screen.columns); }

namespace {

// The key line is drawn on the view's last row in place of a text row.
bool key_line_on_last_row(int top, int rows, const Screen& screen) {
  return screen.key_line && rows >= 2 && top + rows - 1 < screen.rows;
}

}  // namespace

int row_on_top(int top, int rows, const Screen& screen) {
  if (screen.rows <= rows) return 1;
  int lowest = screen.rows - rows + 1;  // the top of the view that ends with the last row
  if (screen.key_line && screen.row >= lowest) return lowest;
  // The key line costs one text row: with 25 screen rows, a view of 10 and the cursor moving to
  // row 12 from top 1, the top becomes 4, showing rows 4 to 12 and then row 25.
  int text_rows = screen.key_line && rows >= 2 ? rows - 1 : rows;
  top = screen.clear_pending ? 1 : std::clamp(top, 1, lowest);
  if (screen.row < top) top = screen.row;
  if (screen.row > top + text_rows - 1) top = screen.row - text_rows + 1;
  return top;
}

int screen_row_on_view(int top, int rows, int view_row, const Screen& screen) {
  if (view_row == rows && key_line_on_last_row(top, rows, screen)) return screen.rows;
  return top + view_row - 1;
}

int column_on_left(int left, int columns, const Screen& screen) {
  int column = cursor_cell_column(screen);
  if (column <= columns) return 1;
  int last = screen.columns - columns + 1;
  left = std::clamp(left, 1, last);
  // With 80 screen columns and a view of 40, column 50 reached from left 1 gives left 30.
  if (column < left || column > left + columns - 1) left = std::clamp(column - columns / 2, 1, last);
  return left;
}

bool follow_cursor(int& top, int& left, int rows, int columns, const Screen& screen) {
  int new_top = row_on_top(top, rows, screen);
  int new_left = column_on_left(left, columns, screen);
  if (new_top == top && new_left == left) return false;
  top = new_top;
  left = new_left;
  return true;
}

}  // namespace dorva

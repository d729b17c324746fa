// Which part of the screen a terminal or console window smaller than it
// shows: the screen cell on the view's top-left corner follows the cursor's
// cell, the same way for every presenter.
#pragma once

#include "platform/screen/screen.h"

namespace dorva {

// The screen column of the cell under the cursor: past the end of a row, the
// cursor stands on its last cell, as a terminal's does.
int cursor_cell_column(const Screen& screen);

// The first screen row that a view of `rows` rows shows, `top` being the one
// it shows now. A view with room for every row shows them from row 1. A
// shorter one keeps its top row while the cursor's row is on view and
// otherwise moves by the fewest rows that bring it back. After a clear it
// starts again from row 1, so a screen drawn from the top (the summary) shows
// from its first row, or from the lowest row that keeps the cursor's on view.
// While the key line is on it stays in sight: the view ends with the
// screen's last row when the cursor's row is among the rows that come with
// it; otherwise the key line takes the view's last row, and the rows above
// it follow the cursor as before.
int row_on_top(int top, int rows, const Screen& screen);

// The screen row that row `view_row` (from 1) of a view of `rows` rows with
// `top` on top shows: the key line's row in place of the view's last row
// when row_on_top left it out.
int screen_row_on_view(int top, int rows, int view_row, const Screen& screen);

// The first screen column that a view of `columns` columns shows, `left`
// being the one it shows now. A narrower view shows column 1 whenever the
// cursor's cell is among its columns from there, so a prompt is read from its
// start. Further right it keeps its columns while the cursor's cell is among
// them; when the cell leaves them the view pans to put it in the middle, so
// typing along a row repaints once every half width rather than at every key.
int column_on_left(int left, int columns, const Screen& screen);

// Moves a view of `rows` x `columns` to the origin the two rules above give;
// true when it moved, so that every cell of the view shows another screen cell.
bool follow_cursor(int& top, int& left, int rows, int columns, const Screen& screen);

}  // namespace dorva

// Presents the emulated screen on a console made of cells, as the Windows
// console is: compares the screen with what the console is known to show and
// gives the smallest rectangle that holds every change, as UTF-16 cells ready
// for one write, with the cursor's place and shape and the beeps. It makes no
// call to the host itself, so it is tested on every system.
#pragma once

#include <cstdint>

#include "platform/screen/screen.h"

namespace dorva {

// One cell as the console stores it: the character and its colours.
struct ConsoleCell {
  std::uint16_t character;
  std::uint16_t attribute;
};

inline constexpr std::uint16_t CELL_ATTRIBUTE = 0x07;  // light grey on black

// Window coordinates from 0, both ends included.
struct CellRectangle {
  int left, top, right, bottom;
};

struct CellView {
  int columns, rows;                                        // the console window's size; output is clipped to it
  int top;                                                  // the screen row on the window's first row and the
  int left;                                                 // screen column on its first column: a window smaller
                                                            // than the screen follows the cursor's cell (view_origin.h)
  bool front_valid;                                         // false while the window's content is unknown
  std::uint8_t front[MAX_SCREEN_ROWS][MAX_SCREEN_COLUMNS];  // what the window shows
  ConsoleCell cells[MAX_SCREEN_ROWS * MAX_SCREEN_COLUMNS];  // the update's rectangle, row by row
};

struct CellUpdate {
  bool write;  // `cells` holds the cells of `area`
  CellRectangle area;
  int cursor_column, cursor_row;  // window coordinates from 0
  bool insert_cursor;             // the larger cursor
  int beeps;                      // up to 16
};

// A view of a window of that size whose content is unknown.
void cell_view_init(CellView& view, int columns, int rows);

// The window's size changed: its content is unknown, the next update repaints it.
void cell_view_resize(CellView& view, int columns, int rows);

// What the next update writes; the screen's pending beeps, scrolls and clear
// are used up.
CellUpdate build_cell_update(CellView& view, Screen& screen);

}  // namespace dorva

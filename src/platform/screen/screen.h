// The emulated text screen: a grid of code page 437 cells, a cursor and the
// key line, with the byte writer's rules (acting bytes, wrapping, scrolling).
// It knows nothing of the terminal; presenting it is the host console's job.
#pragma once

#include <cstdint>

namespace dorva {

inline constexpr int MAX_SCREEN_COLUMNS = 300;
inline constexpr int MAX_SCREEN_ROWS = 100;

struct Screen {
  int columns;                                              // width of every row
  int rows;                                                 // height; the text window is every row but the last
  std::uint8_t cells[MAX_SCREEN_ROWS][MAX_SCREEN_COLUMNS];  // attribute 07h throughout
  int row;                                                  // cursor row, 1 to rows - 1
  int column;                                               // cursor column, 1 to columns + 1 (past the end of the row)
  bool key_line;                                            // the function-key line is shown on the last row
  bool insert_cursor;                                       // block cursor (insert mode) rather than underline
  int pending_scrolls;                                      // text-window scrolls not yet sent to the terminal
  bool clear_pending;                                       // the screen was cleared since the last present
  int pending_beeps;                                        // beeps not yet sent
};

// Sets the size (clamped to 1 x 2 .. MAX) and clears the screen.
void screen_init(Screen& screen, int columns, int rows);

inline int window_rows(const Screen& screen) { return screen.rows - 1; }

void screen_clear(Screen& screen);
void screen_line_break(Screen& screen);
void screen_scroll_window(Screen& screen);
void screen_beep(Screen& screen);
// Writes one byte: acting bytes act, every other byte is stored at the cursor.
void screen_write_byte(Screen& screen, std::uint8_t byte);
void screen_put_cell(Screen& screen, int row, int column, std::uint8_t byte);
void screen_draw_key_line(Screen& screen);

}  // namespace dorva

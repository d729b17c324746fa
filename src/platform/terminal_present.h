// Presents the emulated screen on a terminal: compares the screen with what the
// terminal is known to show and sends only the difference, in one write(2).
//
// Escape sequences this file emits:
//   ESC [ H  ESC [ 2 J       home and erase the display (after a clear, or when
//                             the terminal's content is unknown)
//   ESC [ t ; b r            set the scrolling region (top and bottom rows)
//   ESC [ r                  reset the scrolling region
//   LF                       one line down; at the region's bottom it scrolls it
//   ESC [ row ; col H        move the cursor
//   ESC [ n C / ESC [ n D    move the cursor n columns right / left
//   BS                       one column left
//   CR, CR LF                to column 1 of this row / of the next row
//   ESC [ ? 25 l / h         hide / show the cursor while several places change
//   ESC [ 2 SP q / 4 SP q    block / underline cursor (insert / overwrite)
//   ESC [ 0 SP q             the terminal's default cursor shape (at exit)
//   BEL                      the beep
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/screen.h"

namespace dorva {

inline constexpr std::size_t PRESENT_BUFFER_SIZE =
    static_cast<std::size_t>(MAX_SCREEN_ROWS) * MAX_SCREEN_COLUMNS * 3 + MAX_SCREEN_ROWS * 24 + 512;

struct TerminalView {
  int fd;                     // the terminal showing the screen; -1 when there is none
  int columns, rows;          // the terminal's own size; output is clipped to it
  int top;                    // the screen row on the terminal's first row and
  int left;                   // the screen column on its first column: a terminal
                              // smaller than the screen follows the cursor's cell
  bool front_valid;           // false while the terminal's content is unknown
  std::uint8_t front[MAX_SCREEN_ROWS][MAX_SCREEN_COLUMNS];  // what the terminal shows
  int cursor_row, cursor_column;  // where the terminal's cursor is; 0 when unknown
  int shape_sent;             // last cursor shape sent (0: none yet, or the default again)
  bool closing;               // the last update: it gives back the default cursor shape
  std::size_t length;         // bytes of the update being built
  char out[PRESENT_BUFFER_SIZE];
  std::uint64_t writes, bytes_sent;  // totals, for measurements
};

// fd -1 makes a view that shows nothing.
void view_init(TerminalView& view, int fd, int columns, int rows);

// The terminal's content is unknown (start-up, resize): the next present repaints it.
void view_invalidate(TerminalView& view);

// Builds the update into view.out; returns its length (0: nothing changed).
std::size_t build_update(TerminalView& view, Screen& screen);

// Builds the update and sends it with one write; false when the write failed.
bool present(TerminalView& view, Screen& screen);

// Writes all bytes, retrying partial writes and interruptions.
bool write_all(int fd, const char* bytes, std::size_t count);

}  // namespace dorva

// Encodes the emulated screen for a terminal: compares the screen with what the
// terminal is known to show and builds only the difference, as one update that
// terminal_posix sends with one write(2).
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
//                             (and show it when the terminal is given back)
//   ESC [ 2 SP q / 4 SP q    block / underline cursor (insert / overwrite)
//   ESC [ 0 SP q             the terminal's default cursor shape (at the end)
//   ESC [ ? 8 c / ? 2 c      the same on the Linux console, which would print
//   ESC [ ? 0 c               the q of the others: block / underline / default
//   ESC [ ? 1036 s h         xterm only: save the setting of "Alt sends ESC
//                             before the key", then switch it on, so that Alt
//                             with a key is refused
//   ESC [ ? 1036 r           xterm only: the saved setting again
//   ESC ( 0  ESC ( B         the line-drawing set for the frames, and back
//                             to ASCII before the update ends (a terminal
//                             whose 8-bit set lacks them; not with UTF-8)
//   BEL                      the beep
// The end, a stop and a fault give back the default cursor shape (the shape
// before dorva cannot be read back without a reply) and xterm's saved Alt
// setting.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/screen/screen.h"
#include "platform/text/terminal_charset.h"

namespace dorva {

// A cell costs at most four bytes: a UTF-8 glyph of three, or one byte after
// a switch of set.
inline constexpr std::size_t PRESENT_BUFFER_SIZE = static_cast<std::size_t>(MAX_SCREEN_ROWS) * MAX_SCREEN_COLUMNS * 4 +
                                                   static_cast<std::size_t>(MAX_SCREEN_ROWS) * 24 + 512;

// How the terminal is asked for a cursor shape.
enum class CursorStyle : std::uint8_t {
  DECSCUSR,  // ESC [ n SP q, as xterm and most terminals
  LINUX,     // ESC [ ? n c, the Linux console's
};

struct TerminalView {
  int fd;                            // the terminal showing the screen; -1 when there is none
  CursorStyle cursor_style;          // DECSCUSR unless told otherwise after view_init
  const TerminalCharset* charset;    // how cells are sent: UTF-8 unless told otherwise
  bool line_drawing_on;              // the line-drawing set is in use (only inside an update)
  bool alt_escape;                   // ask the terminal to send Alt as an ESC prefix (xterm)
  bool alt_escape_sent;              // that mode is on now
  int columns, rows;                 // the terminal's own size; output is clipped to it
  int top;                           // the screen row on the terminal's first row and
  int left;                          // the screen column on its first column: a terminal
                                     // smaller than the screen follows the cursor's cell
  bool front_valid;                  // false while the terminal's content is unknown
  int cursor_row, cursor_column;     // where the terminal's cursor is; 0 when unknown
  int shape_sent;                    // last cursor shape sent (0: none yet, or the default again)
  bool closing;                      // the last update: it gives back the default cursor shape
  std::size_t length;                // bytes of the update being built
  std::uint64_t writes, bytes_sent;  // totals, for measurements
  // The two large arrays come last, so that the fields above share one page
  // of memory: a run that never draws touches no page of either.
  std::uint8_t front[MAX_SCREEN_ROWS][MAX_SCREEN_COLUMNS];  // what the terminal shows
  char out[PRESENT_BUFFER_SIZE];
};

// fd -1 makes a view that shows nothing.
void view_init(TerminalView& view, int fd, int columns, int rows);

// The terminal's content is unknown (start-up, resize): the next present repaints it.
void view_invalidate(TerminalView& view);

// Builds the update into view.out; returns its length (0: nothing changed).
std::size_t build_update(TerminalView& view, Screen& screen);

// Which of the terminal's own modes a release gives back.
enum class ReleaseModes : std::uint8_t {
  CHANGED,  // the default cursor shape and the Alt mode of before, only those the updates changed
  ALL,      // every one, the visible cursor and, with an 8-bit set, the ASCII set: what was sent
            // is not known
};

// Where a release leaves the cursor.
enum class ReleaseCursor : std::uint8_t {
  IN_PLACE,
  BELOW,  // at the start of a new line under the terminal's last row, so that what the shell
          // writes next comes below the screen
};

// Builds into view.out the bytes that give the terminal back its own modes.
// Afterwards the terminal's content counts as unknown and the next update
// sets the modes again. Returns the length.
std::size_t build_release(TerminalView& view, ReleaseModes modes, ReleaseCursor cursor);

// The same bytes into view.out, leaving the view's state as it is (for the
// copy that a fault's handler sends).
std::size_t build_release_bytes(TerminalView& view, ReleaseModes modes, ReleaseCursor cursor);

}  // namespace dorva

// What the commands' own full screens (the copy, the drills) share on the
// dialogue's console: UTF-8 text put as code page 437 cells, the screen
// blanked, fitted to the window and given back at the end.
#pragma once

#include "platform/keys/host_console.h"
#include "platform/process/process.h"
#include "platform/screen/screen.h"

namespace dorva {

// Writes UTF-8 text as cells from `column` on, as far as the row goes; a
// character the code page lacks, or bytes that are not UTF-8, show as '?'.
// Returns the column after it.
int put_screen_text(Screen& screen, int row, int column, const char* text);

void blank_screen(Screen& screen);

// The smallest screen a command draws: a smaller window shows the part of
// it around the cursor, as in the dialogue.
struct LeastScreen {
  int columns;
  int rows;
};

enum class Fit { AT_START, AFTER_RESIZE };

// The screen takes the window's size, within `least` and the screen's
// largest, at the start and after a resize that changed it.
void fit_screen_to_window(Screen& screen, const HostConsole& console, LeastScreen least, Fit fit);

// The screen blanked with the cursor at its top, shown once more, and the
// terminal given back as it was found.
void leave_command_screen(Screen& screen, HostConsole& console);

// Shows the screen as drawn and waits for the console's next event. After a
// resize the screen takes the window's size, to be drawn again; a
// termination from outside calls `leave()` (the sound stopped, the screen
// left) and ends the process as it would have ended.
template <typename Leave>
ConsoleEvent show_and_wait(Screen& screen, HostConsole& console, LeastScreen least, Leave leave) {
  (void)console.present(screen, ScreenUpdate::ONGOING);
  ConsoleEvent event = console.wait();
  if (event == ConsoleEvent::END) {
    leave();
    process_end_from_outside();
  }
  if (event == ConsoleEvent::REDRAW) fit_screen_to_window(screen, console, least, Fit::AFTER_RESIZE);
  return event;
}

}  // namespace dorva

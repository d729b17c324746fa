// A live run of the dialogue for the measurements and their test: run_program
// runs in a thread of its own on an 80 x 25 screen whose terminal is one end
// of a SOCK_SEQPACKET socket pair, so each write(2) of an update arrives as one
// message, and its input is a pipe fed one step at a time. After each message
// the run waits for its next key, and the screen it showed is copied: the
// start-up screen, one typed key, a key held down on a long answer, and a
// wrong number answered on the last row. Heap allocations are counted on the
// run's thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/screen/screen_ansi.h"

namespace dorva {

inline constexpr int LIVE_RUN_COLUMNS = 80;
inline constexpr int LIVE_RUN_ROWS = 25;

struct Message {
  std::string bytes;
  std::uint64_t allocations_before;  // run-thread allocations when it was received
};

struct Capture {
  // Screens as the run showed them, each right after its update was written.
  Screen startup, typed_ab, typed_abc, long_254_at_0, long_255, bottom;
  std::string startup_update, key_update, insert_update, retry_bottom_update;
  std::vector<std::string> beep_updates;
  int startup_writes = 0;          // write(2) calls up to the menu prompt
  std::uint64_t writes_total = 0;  // the view's own count at the end
  std::uint64_t messages_total = 0;
  std::uint64_t allocations_startup = 0;  // before the first update
  std::uint64_t allocations_after_startup = 0;
  int exit_status = -1;
  bool ok = false;
  std::string failure;
};

// The live run, made once on first use.
const Capture& captured();

// A screen as it stands before its first update: cleared since the last one.
Screen* fresh_copy(const Screen& shown);

// The update build_update makes for the screen on the view.
std::string update_of(TerminalView& view, Screen& screen);

// A view that shows `shown` as the live run's terminal did.
TerminalView* view_showing(const Screen& shown);

}  // namespace dorva

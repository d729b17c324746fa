/*
 * Turns raw header bytes into a Setup by masks, remainders and small tables, so every byte value
 * gives a usable set-up and none is rejected. The doubles then ask fault_failure what a faulted
 * call returns, and status_of maps a failure to its exit status.
 */
#include "run_setup.h"

namespace dorva::fuzz_run {
namespace {

constexpr int SIZE_COLUMNS[8] = {80, 1, 5, 28, 49, 50, 132, 400};
constexpr int SIZE_ROWS[8] = {25, 1, 2, 3, 8, 16, 50, 120};
constexpr std::size_t CHUNKS[4] = {1024, 1, 3, 17};
constexpr std::size_t DISK_STEP = 9;

}  // namespace

// Reads header[0] to header[10] unchecked, so the caller must supply all HEADER_SIZE bytes.
Setup read_setup(const std::uint8_t* header) {
  Setup setup{};
  int attachment = header[0] & 3;
  setup.keys_from_terminal = attachment == 0 || attachment == 3;
  setup.screen_output = attachment == 0 || attachment == 2;
  // Shift binds before the mask: header[0] = 0x16 gives attachment 2, column index 5 (50) and row
  // index 0 (25).
  setup.columns = SIZE_COLUMNS[header[0] >> 2 & 7];
  setup.rows = SIZE_ROWS[header[0] >> 5 & 7];
  setup.clock_start = ((header[1] % 24 * 60 + header[2] % 60) * 60 + header[3] % 60) * 100 + header[4] % 100;
  setup.clock_step = header[5];
  setup.disk_limited = (header[6] & 0x40) != 0;
  setup.capacity = (header[6] & 0x3F) * DISK_STEP;
  setup.chunk = CHUNKS[header[7] & 3];
  setup.fault = static_cast<Fault>(header[7] >> 2 & 7);
  setup.fault_kind = header[7] >> 5;
  // Needs setup.fault, set just above.
  setup.old_file = (header[6] & 0x80) != 0 && setup.fault != Fault::DEVICE;
  constexpr ConsoleEvent EVENTS[4] = {ConsoleEvent::NONE, ConsoleEvent::REDRAW, ConsoleEvent::BREAK, ConsoleEvent::END};
  setup.event = EVENTS[header[8] & 3];
  setup.event_columns = SIZE_COLUMNS[header[8] >> 2 & 7];
  setup.event_rows = SIZE_ROWS[header[8] >> 5 & 7];
  // FuzzConsole counts a wait before comparing, so 1 is the first wait and 0 matches none.
  setup.event_wait = header[9];
  setup.pauses = (header[10] & 1) != 0;
  setup.screen_shown = attachment == 3 && (header[10] & 2) == 0;
  setup.answers_echoed = attachment == 1 && (header[10] & 4) != 0;
  setup.linux_cursor = (header[10] & 8) != 0;
  setup.alt_escape = (header[10] & 16) != 0;
  return setup;
}

HostFailure fault_failure(const Setup& setup) {
  if (setup.fault == Fault::WRITE) {
    // The kind runs from 0 to 7 and wraps: 5 gives ACCESS_DENIED.
    constexpr HostFailure WRITE_FAILURES[3] = {HostFailure::DISK_FULL, HostFailure::DEVICE_FAILED,
                                               HostFailure::ACCESS_DENIED};
    return WRITE_FAILURES[setup.fault_kind % 3];
  }
  // Adding 1 skips value 0; the cast depends on HostFailure's numeric order.
  return static_cast<HostFailure>(1 + setup.fault_kind);
}

int status_of(HostFailure failure) {
  switch (failure) {
    case HostFailure::NONE: return 0;
    case HostFailure::NO_SUCH_DRIVE: return 68;
    case HostFailure::BAD_NAME: return 64;
    case HostFailure::PATH_NOT_FOUND: return 76;
    case HostFailure::ACCESS_DENIED: return 75;
    case HostFailure::READ_ONLY_MEDIUM: return 70;
    case HostFailure::TOO_MANY_FILES: return 67;
    case HostFailure::DISK_FULL: return 61;
    case HostFailure::DEVICE_FAILED: return 57;
    case HostFailure::LOCKED: return 70;
    case HostFailure::RESERVED_NAME: return 68;
    case HostFailure::NAME_TAKEN: return 75;
  }
  // Reached only by a value without a case; no listed status equals it.
  return -1000;
}

}  // namespace dorva::fuzz_run

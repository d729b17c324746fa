// The set-up of one run of fuzz_run, read from the input's header of eleven
// bytes (missing bytes count as 0): how the console is attached and its size,
// the clock, the disk, a fault of the host, the event from outside.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files/host_files.h"
#include "platform/keys/host_console.h"
#include "services/text.h"

namespace dorva::fuzz_run {

inline constexpr std::size_t HEADER_SIZE = 11;
inline constexpr Text OLD_FILE_PATH = "C:\\ESAME";
inline constexpr Text OLD_CONTENT = "an older file of the same name\r\n";

enum class Fault : std::uint8_t {
  NONE,
  OPEN,      // every open fails (kind: the failure)
  WRITE,     // every write fails, writing nothing (kind: full disk, device failed, no access)
  TRUNCATE,  // cutting the file fails and leaves it as it was (kind: the failure)
  CLOSE,     // the close fails, the handle gone all the same (kind: the failure)
  DEVICE,    // the host entry is a character device
  OUTPUT,    // standard output refuses writes after (kind x 256) bytes
  NONE_TOO,  // no fault either
};

struct Setup {
  bool keys_from_terminal;
  bool screen_output;
  bool screen_shown;    // the screen beside the redirected output
  bool answers_echoed;  // a dumb terminal shows the answers itself
  bool linux_cursor;
  bool alt_escape;
  int columns, rows;
  int clock_start;  // hundredths since midnight
  int clock_step;
  bool disk_limited;
  std::size_t capacity;
  bool old_file;
  std::size_t chunk;
  Fault fault;
  int fault_kind;
  ConsoleEvent event;
  int event_columns, event_rows;
  int event_wait;
  bool pauses;
};

inline constexpr int DAY = 24 * 60 * 60 * 100;

// The set-up that the header's bytes say (see run.cc for the layout).
Setup read_setup(const std::uint8_t* header);

// The failure that the set-up's fault and its kind give.
HostFailure fault_failure(const Setup& setup);

// The exit status each host failure gives, as the program documents them.
int status_of(HostFailure failure);

}  // namespace dorva::fuzz_run

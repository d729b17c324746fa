// Output channels: a named file opened for sequential output on a channel
// number. Bytes collect in a 512-byte buffer and reach the host one block at a
// time, so a file of a few hundred bytes is one write at close. An existing
// file keeps its old content until its first block is written (or the close).
// Each call returns the run-time error code of a failure, or ERROR_NONE (0);
// the run's steps (run_steps.h) report it and end the run.
#pragma once

#include <cstdint>

#include "platform/files/host_files.h"
#include "services/file_name.h"
#include "services/text.h"

namespace dorva {

struct Console;

inline constexpr int CHANNEL_COUNT = 255;     // channel numbers 1 to 255
inline constexpr int FILE_BUFFER_SIZE = 512;  // one block of output

enum class ChannelKind : std::uint8_t {
  CLOSED = 0,  // free; the zero value, so an all-zero table is all closed
  FILE,        // a host file: buffered, truncation deferred
  DEVICE,      // a host character device: every byte at once, no 1Ah
  CONSOLE,     // CON, CONS:, SCRN: the screen, no 1Ah
  NUL_DEVICE,  // NUL: everything is discarded
};

struct Channel {
  ChannelKind kind = ChannelKind::CLOSED;  // what the channel writes to
  bool truncation_pending = false;         // the old content is still to be cut
  HostHandle handle{};                     // the host's handle (FILE and DEVICE); zero when closed
  int fill = 0;                            // bytes waiting in buffer
  DosPath path;                            // normalised path, for the already-open check
  char buffer[FILE_BUFFER_SIZE] = {};      // output not yet written
};

// All zero when no channel is open, so a table in static storage costs no
// page until a channel is used.
struct ChannelTable {
  Channel channels[CHANNEL_COUNT];  // channel n is channels[n - 1]
  int open_count = 0;               // channels now open
};

bool channel_is_open(const ChannelTable& table, int channel);

// What the channels reach: their table, the host's files, and the console
// that CON, CONS: and SCRN: write to.
struct Channels {
  ChannelTable* table;
  HostFiles* files;
  Console* console;
};

// Opens the named file for sequential output (created if missing, cut to
// length 0 once written or closed). Names are normalised as file_name.h says.
int open_output_channel(Channels channels, Text name, int number);

// Appends the bytes, no line break.
int channel_write_text(Channels channels, int channel, Text text);

// Appends the bytes, then CR LF.
int channel_write_line(Channels channels, int channel, Text text);

// Writes out the buffer (after the pending truncation), closes the file and
// frees the channel. A channel that is not open is left alone.
int close_channel(Channels channels, int number);

// The end of the program: every open channel is closed as close_channel does,
// but failures are not reported.
void close_all_channels(Channels channels);

}  // namespace dorva

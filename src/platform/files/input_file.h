// The texts dorva reads, in two ways over one opening of the name (UTF-8,
// wide on Windows; a device's name and a folder refused): the text file
// dorva plays, opened for reading from its start as often as needed, and a
// small text read whole into a buffer the caller owns, as `dorva check`
// marks it.
//
// To be played, the name "-" is standard input, first copied whole (in
// binary) to a temporary file that is gone when the file is closed, so a
// piped text can be read twice without being kept in memory; a named pipe
// or device is copied the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace dorva {

// The most that is copied: 64 MiB.
constexpr std::uint64_t SPOOL_LIMIT = std::uint64_t{64} << 20;

enum class InputOpen { ok, unreadable, too_long };

// On failure `error` holds the reason, one line.
InputOpen input_file_open(const char* path, std::FILE** stream, char* error, std::size_t error_size);

struct WholeFileRead {
  bool ok;
  bool too_long;     // more than the buffer holds
  char reason[120];  // why it could not be read, when !ok and !too_long
};

// Reads the whole text into buffer[0, capacity); `path` "-" reads standard
// input as it is, without a copy.
WholeFileRead read_whole_file(const char* path, std::uint8_t* buffer, std::size_t capacity, std::size_t& length);

}  // namespace dorva

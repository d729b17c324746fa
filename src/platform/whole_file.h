// Reading a whole small file, or standard input, into a buffer the caller
// owns: what `dorva check` marks. Plain C library calls, the same on every
// system, so this file has no per-system twin.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dorva {

struct WholeFileRead {
  bool ok;
  bool too_long;      // more than the buffer holds
  char reason[120];   // why it could not be read, when !ok and !too_long
};

// `path` "-" reads standard input.
WholeFileRead read_whole_file(const char* path, std::uint8_t* buffer, std::size_t capacity,
                              std::size_t& length);

}  // namespace dorva

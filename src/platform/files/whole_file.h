// Reading a whole small file, or standard input, into a buffer the caller
// owns: what `dorva check` marks. The file is opened through the system's
// part of input_file (by its UTF-8 name, wide on Windows); the reading is
// the C library's, the same everywhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dorva {

struct WholeFileRead {
  bool ok;
  bool too_long;     // more than the buffer holds
  char reason[120];  // why it could not be read, when !ok and !too_long
};

// `path` "-" reads standard input.
WholeFileRead read_whole_file(const char* path, std::uint8_t* buffer, std::size_t capacity, std::size_t& length);

}  // namespace dorva

// Bytes in memory as a text source, handed out in pieces of at most `piece`
// bytes, so that a reader meets characters cut at the pieces' ends.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "morse/text_reader.h"

namespace dorva {

struct MemoryBytes {
  std::string bytes;
  std::size_t piece = 4096;
  std::size_t position = 0;
  bool fail_at_end = false;  // the source fails instead of ending
  int rewinds = 0;

  ByteInput input() { return {read, rewind, this}; }

  static std::size_t read(void* context, std::uint8_t* out, std::size_t capacity, bool* failed) {
    auto& self = *static_cast<MemoryBytes*>(context);
    std::size_t count = std::min({capacity, self.piece, self.bytes.size() - self.position});
    if (count == 0 && self.fail_at_end) *failed = true;
    // Bytes, not a string. NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    std::memcpy(out, self.bytes.data() + self.position, count);
    self.position += count;
    return count;
  }

  static bool rewind(void* context) {
    auto& self = *static_cast<MemoryBytes*>(context);
    self.position = 0;
    ++self.rewinds;
    return true;
  }
};

}  // namespace dorva

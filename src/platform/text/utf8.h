// Reading one UTF-8 character: the terminal's keys, piped input and host
// file names all need the same notion of a well-formed sequence.
#pragma once

#include <cstdint>

namespace dorva {

// How bytes[0, count) begin, count >= 1.
struct Utf8Read {
  int length;                // bytes of the character; 0 when they hold none
  bool cut;                  // length 0: they begin a character that is not complete
  std::uint32_t code_point;  // the character when length > 0
};

// A byte below 80h is a character by itself. A multi-byte character must be
// well formed: a lead byte C2h-F4h and continuation bytes, no overlong form,
// no surrogate, nothing past 10FFFFh. Any byte that breaks the form makes
// length 0 with cut false, however many bytes came before it.
Utf8Read utf8_read(const std::uint8_t* bytes, int count);

}  // namespace dorva

// Reading and writing one UTF-8 character: the terminal's keys, piped input
// and host file names all need the same notion of a well-formed sequence,
// and every layer writes characters out the same way.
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

// Writes the UTF-8 bytes of `code_point` to `out` (room for 4); returns how
// many. Nothing is refused: a surrogate takes three bytes like its
// neighbours, and any code point past FFFFh four, past 10FFFFh with a lead
// byte F4h-FFh (the low byte of F0h | c >> 18). Callers hand it characters they have read or know, so no check
// costs the hot paths; constexpr so that tables can be built from it.
constexpr int utf8_write(std::uint32_t code_point, char* out) {
  std::uint32_t c = code_point;
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

}  // namespace dorva

// Texts are byte strings of code page 437 with their length and no terminator,
// and the fixed-capacity text that holds one in place without the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dorva {

using Text = std::string_view;

// A text that the program builds at run time (an answer, a group), held in place.
template <int Capacity>
struct FixedText {
  char bytes[Capacity] = {};
  int length = 0;

  Text text() const { return Text(bytes, static_cast<std::size_t>(length)); }
  void clear() { length = 0; }
  // Holds `text` instead, cut to the capacity.
  void assign(Text text) {
    length = static_cast<int>(text.size() < Capacity ? text.size() : Capacity);
    for (int i = 0; i < length; ++i) bytes[i] = text[static_cast<std::size_t>(i)];
  }
  bool append(char byte) {
    if (length >= Capacity) return false;
    bytes[length++] = byte;
    return true;
  }
};

// Writes the decimal digits of `value` (0 or more) to `out`, which has room
// for ten; returns how many were written.
inline int write_decimal(char* out, unsigned value) {
  char reversed[10];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

inline std::uint8_t byte_at(Text text, std::size_t index) { return static_cast<std::uint8_t>(text[index]); }

}  // namespace dorva

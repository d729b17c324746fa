/*
 * Appends text to a buffer the caller owns. The other functions here all write through put, so the
 * limit is checked in one place. A piece that does not fit is dropped whole, while a shorter one
 * after it may still go in, so `full` is what tells whether the result is complete.
 */
#include "marking/text_out.h"

#include "marking/copy_reader.h"
#include "platform/utf8.h"

namespace dorva {

void put(TextOut& out, std::string_view text) {
  // Subtracting cannot wrap, as length never passes capacity; length + size could.
  if (text.size() > out.capacity - out.length) {
    out.full = true;
    return;
  }
  for (char c : text) out.data[out.length++] = c;
}

void put_char(TextOut& out, char c) { put(out, std::string_view(&c, 1)); }

void put_sign(TextOut& out, char32_t code_point) {
  char bytes[4];
  int length = put_utf8(code_point, bytes);
  put(out, std::string_view(bytes, static_cast<std::size_t>(length)));
}

void put_number(TextOut& out, long long value) {
  char digits[24];
  int count = 0;
  bool negative = value < 0;
  // Negated as unsigned, since the lowest long long has no positive counterpart.
  unsigned long long magnitude =
      negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  // Digits come lowest first, so 305 is stored as 5, 0, 3 and written from the back. The body runs
  // once even for 0.
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (negative) put_char(out, '-');
  while (count > 0) put_char(out, digits[--count]);
}

void put_repeated(TextOut& out, std::string_view text, int count) {
  for (int i = 0; i < count; ++i) put(out, text);
}

void put_shown_name(TextOut& out, std::string_view name, int columns) {
  int shown = 0;
  std::size_t at = 0;
  while (at < name.size()) {
    // Tested only while bytes remain: with 3 columns "abc" stays whole and "abcd" becomes "abc…".
    if (shown == columns) {
      put(out, "…");
      return;
    }
    std::size_t left = name.size() - at;
    Utf8Read read =
        utf8_read(reinterpret_cast<const std::uint8_t*>(name.data() + at), left > 4 ? 4 : static_cast<int>(left));
    bool control = read.length == 0 || read.code_point < 0x20 || read.code_point == 0x7F ||
                   (read.code_point >= 0x80 && read.code_point < 0xA0);
    if (control) {
      put_char(out, '?');
    } else {
      put(out, name.substr(at, static_cast<std::size_t>(read.length)));
    }
    // A read of length 0 still moves one byte on, or the loop would never end.
    at += read.length > 0 ? static_cast<std::size_t>(read.length) : 1;
    ++shown;
  }
}

}  // namespace dorva

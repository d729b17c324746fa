/*
 * Escapes text for JSON one byte at a time; a single sign is first written into a small buffer so
 * that it takes the same path.
 */
#include "marking/json_text.h"

#include "platform/text/utf8.h"

namespace dorva {

void put_json_text(TextOut& out, std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  for (char c : text) {
    // Without the cast, UTF-8 bytes from 80h up would be negative where char is signed and be
    // escaped as controls.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      const char escape[] = {'\\', 'u', '0', '0', HEX[byte >> 4], HEX[byte & 0xF]};
      put(out, std::string_view(escape, sizeof escape));
      continue;
    }
    if (c == '"' || c == '\\') put_char(out, '\\');
    put_char(out, c);
  }
}

void put_json_string(TextOut& out, std::string_view text) {
  put_char(out, '"');
  put_json_text(out, text);
  put_char(out, '"');
}

void put_json_sign(TextOut& out, char32_t sign) {
  char bytes[8];
  TextOut written{bytes, sizeof bytes};
  put_written_sign(written, sign);
  put_json_text(out, written.text());
}

}  // namespace dorva

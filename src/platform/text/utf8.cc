#include "platform/text/utf8.h"

namespace dorva {
namespace {

// The bytes of a character from its lead byte; 0 for a byte that cannot
// lead one (a continuation byte, C0h and C1h, F5h-FFh).
int length_from_lead(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The second byte's range shuts out overlong forms, surrogates and code
// points past 10FFFFh.
bool fits_as_second(std::uint8_t lead, std::uint8_t byte) {
  std::uint8_t low = lead == 0xE0 ? 0xA0 : (lead == 0xF0 ? 0x90 : 0x80);
  std::uint8_t high = lead == 0xED ? 0x9F : (lead == 0xF4 ? 0x8F : 0xBF);
  return byte >= low && byte <= high;
}

}  // namespace

Utf8Read utf8_read(const std::uint8_t* bytes, int count) {
  int length = length_from_lead(bytes[0]);
  if (length == 0) return {0, false, 0};
  if (length == 1) return {1, false, bytes[0]};
  std::uint32_t cp = bytes[0] & (0x7Fu >> length);
  for (int i = 1; i < length; ++i) {
    if (i >= count) return {0, true, 0};
    bool fits = i == 1 ? fits_as_second(bytes[0], bytes[i]) : (bytes[i] & 0xC0) == 0x80;
    if (!fits) return {0, false, 0};
    cp = (cp << 6) | (bytes[i] & 0x3Fu);
  }
  return {length, false, cp};
}

}  // namespace dorva

/*
 * Translates between code page 437 bytes and Unicode through one glyph table, whose UTF-8 forms
 * are encoded while compiling. The character lookups read the same table as the glyph lookups but
 * treat 00h and FFh apart, and the reverse search follows the character reading.
 */
#include "platform/text/cp437.h"

#include <array>

#include "platform/text/cp437_glyphs.h"
#include "platform/text/utf8.h"

namespace dorva {
namespace {

constexpr const std::array<std::uint16_t, 256>& GLYPHS = CP437_GLYPHS;

// Every glyph lies in the Basic Multilingual Plane, so three bytes suffice.
struct Utf8Glyph {
  char bytes[3];
  std::uint8_t length;
};

constexpr Utf8Glyph encode(std::uint16_t cp) {
  char bytes[4] = {};
  int length = utf8_write(cp, bytes);
  // A 16-bit code point never fills the fourth byte; U+00E9 gives C3h A9h with length 2.
  return {{bytes[0], bytes[1], bytes[2]}, static_cast<std::uint8_t>(length)};
}

constexpr std::array<Utf8Glyph, 256> encode_all() {
  std::array<Utf8Glyph, 256> glyphs{};
  for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = encode(GLYPHS[i]);
  return glyphs;
}

constexpr std::array<Utf8Glyph, 256> UTF8_GLYPHS = encode_all();

constexpr std::uint16_t NO_BREAK_SPACE = 0x00A0;
constexpr Utf8Glyph UTF8_NO_BREAK_SPACE = encode(NO_BREAK_SPACE);

}  // namespace

std::uint16_t cp437_code_point(std::uint8_t byte) { return GLYPHS[byte]; }

Text cp437_glyph_utf8(std::uint8_t byte) {
  const Utf8Glyph& glyph = UTF8_GLYPHS[byte];
  return Text(glyph.bytes, glyph.length);
}

Text cp437_character_utf8(std::uint8_t byte) {
  if (byte == 0x00) return Text();
  // Binds to static data, not a copy, so the returned view stays valid after the call.
  const Utf8Glyph& character = byte == 0xFF ? UTF8_NO_BREAK_SPACE : UTF8_GLYPHS[byte];
  return Text(character.bytes, character.length);
}

std::uint16_t cp437_character(std::uint8_t byte) {
  if (byte == 0x00) return 0;
  return byte == 0xFF ? NO_BREAK_SPACE : GLYPHS[byte];
}

int cp437_from_code_point(std::uint32_t cp) {
  if (cp >= 0x20 && cp <= 0x7E) return static_cast<int>(cp);
  if (cp == NO_BREAK_SPACE) return 0xFF;
  // 00h and FFh are left out of the glyph search: their blank is the space's
  // glyph, 20h.
  for (int byte = 0x01; byte <= 0xFE; ++byte) {
    // The entry widens to 32 bits, so a `cp` past FFFFh matches nothing instead of being
    // truncated.
    if (GLYPHS[static_cast<std::size_t>(byte)] == cp) return byte;
  }
  return -1;
}

}  // namespace dorva

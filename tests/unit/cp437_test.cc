#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace dorva {
namespace {

// Reads one UTF-8 code point and how many bytes it took; -1 when malformed.
int decode_one(Text text, std::uint32_t& cp) {
  if (text.empty()) return -1;
  auto lead = static_cast<std::uint8_t>(text[0]);
  int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : -1;
  if (length < 0 || static_cast<int>(text.size()) < length) return -1;
  cp = length == 1 ? lead : lead & (0x7Fu >> length);
  for (int i = 1; i < length; ++i) {
    auto byte = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
    if ((byte & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (byte & 0x3Fu);
  }
  return length;
}

TEST(Cp437, EveryGlyphIsOneCodePointThatLeadsBackToItsByte) {
  for (int byte = 0x01; byte <= 0xFE; ++byte) {
    Text glyph = cp437_glyph_utf8(static_cast<std::uint8_t>(byte));
    std::uint32_t cp = 0;
    ASSERT_EQ(decode_one(glyph, cp), static_cast<int>(glyph.size())) << std::hex << byte;
    EXPECT_EQ(cp437_from_code_point(cp), byte) << std::hex << byte << " U+" << cp;
  }
}

// The character of a byte, as host names hold it: the glyph but for FFh, the
// no-break space; every one leads back to its byte, and 00h has none.
TEST(Cp437, EveryCharacterIsOneCodePointThatLeadsBackToItsByte) {
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    Text character = cp437_character_utf8(static_cast<std::uint8_t>(byte));
    std::uint32_t cp = 0;
    ASSERT_EQ(decode_one(character, cp), static_cast<int>(character.size())) << std::hex << byte;
    EXPECT_EQ(cp437_from_code_point(cp), byte) << std::hex << byte << " U+" << cp;
    if (byte != 0xFF) {
      EXPECT_EQ(character, cp437_glyph_utf8(static_cast<std::uint8_t>(byte))) << std::hex << byte;
    }
  }
  EXPECT_EQ(cp437_character_utf8(0xFF), "\xC2\xA0");
  EXPECT_TRUE(cp437_character_utf8(0x00).empty());
}

TEST(Cp437, AsciiShowsItselfAndTheEndsOfTheTableAreBlank) {
  for (int byte = 0x20; byte <= 0x7E; ++byte) {
    EXPECT_EQ(cp437_glyph_utf8(static_cast<std::uint8_t>(byte)), std::string(1, static_cast<char>(byte)));
  }
  EXPECT_EQ(cp437_glyph_utf8(0x00), " ");
  EXPECT_EQ(cp437_glyph_utf8(0xFF), " ");
}

TEST(Cp437, GlyphsOfSampleBytes) {
  struct Sample {
    std::uint8_t byte;
    const char* utf8;
  };
  const Sample samples[] = {
      {0x8A, "\xC3\xA8"},      // e grave
      {0x85, "\xC3\xA0"},      // a grave
      {0x97, "\xC3\xB9"},      // u grave
      {0x80, "\xC3\x87"},      // C cedilla
      {0x9E, "\xE2\x82\xA7"},  // peseta
      {0xE6, "\xC2\xB5"},      // micro
      {0xFE, "\xE2\x96\xA0"},  // black square
      {0x01, "\xE2\x98\xBA"},  // smiling face
      {0x1F, "\xE2\x96\xBC"},  // down triangle
      {0x7F, "\xE2\x8C\x82"},  // house
      {0xC9, "\xE2\x95\x94"},  // double frame: top left
      {0xCD, "\xE2\x95\x90"},  // horizontal
      {0xBB, "\xE2\x95\x97"},  // top right
      {0xBA, "\xE2\x95\x91"},  // vertical
      {0xBC, "\xE2\x95\x9D"},  // bottom right
      {0xC8, "\xE2\x95\x9A"},  // bottom left
      {0xB0, "\xE2\x96\x91"},  // light shade
      {0xDB, "\xE2\x96\x88"},  // full block
  };
  for (const Sample& sample : samples) {
    EXPECT_EQ(cp437_glyph_utf8(sample.byte), sample.utf8) << std::hex << int{sample.byte};
  }
}

TEST(Cp437, CodePointsWithoutAByte) {
  const std::uint32_t none[] = {
      0x00,   0x0A,    0x1B,     0x1F, 0x7F,  // control code points are keys, not glyphs
      0x80,   0x9F,                           // C1 controls
      0x20AC, 0x00C0,  0x03BC,                // euro, A grave, Greek mu: not in the code page
      0xD800, 0x1F600, 0x110000,
  };
  for (std::uint32_t cp : none) EXPECT_EQ(cp437_from_code_point(cp), -1) << std::hex << cp;
  EXPECT_EQ(cp437_from_code_point(0x20), 0x20);
  EXPECT_EQ(cp437_from_code_point('A'), 'A');
  EXPECT_EQ(cp437_from_code_point(0x7E), 0x7E);
  EXPECT_EQ(cp437_from_code_point(0x00E8), 0x8A);
  EXPECT_EQ(cp437_from_code_point(0x00E0), 0x85);
  EXPECT_EQ(cp437_from_code_point(0x00F9), 0x97);
  EXPECT_EQ(cp437_from_code_point(0x00F2), 0x95);
  EXPECT_EQ(cp437_from_code_point(0x00EC), 0x8D);
  EXPECT_EQ(cp437_from_code_point(0x00A0), 0xFF);  // no-break space, shown as a blank
}

}  // namespace
}  // namespace dorva

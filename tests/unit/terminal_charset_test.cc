/*
 * Checks the tables that turn a code page 437 byte into what a terminal is sent, and a byte typed
 * there into a code point. The Latin-1 set is tried on chosen bytes, then on all 256 against the
 * code point and line-drawing lookups. One test rebuilds its set from another character table, and
 * the last ones cover UTF-8 and output without escape sequences.
 */
#include "platform/text/terminal_charset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "latin1_charset.h"
#include "platform/text/cp437.h"

namespace dorva {
namespace {

// Returns a set by value, so a test that rebuilds it changes its own copy alone.
TerminalCharset latin1() { return Latin1().charset; }

// The glyph's length bounds the bytes, since a UTF-8 glyph may take several: CDh is E2 95 90.
std::string sent(const TerminalGlyph& glyph) { return std::string(glyph.bytes, glyph.length); }

TEST(TerminalCharset, Latin1ShowsItsLettersAsThemselvesAndTheFramesAsLines) {
  TerminalCharset charset = latin1();
  EXPECT_FALSE(charset.utf8);
  struct Case {
    std::uint8_t cp437;
    const char* sent;
    // Tells a letter from a line: 'q' is a horizontal line when this is true and a plain q when it
    // is false.
    bool line_drawing;
  };
  const Case cases[] = {
      // letters and signs Latin-1 holds, at their own numbers there
      {0x8A, "\xE8", false},
      {0x82, "\xE9", false},
      {0x85, "\xE0", false},
      {0x95, "\xF2", false},
      {0x97, "\xF9", false},
      {0x8D, "\xEC", false},
      {0x80, "\xC7", false},
      {0xE1, "\xDF", false},
      {0x9C, "\xA3", false},
      {0xF8, "\xB0", false},
      {0xFA, "\xB7", false},
      {0xAB, "\xBD", false},
      {'A', "A", false},
      {' ', " ", false},
      // blanks: 00h and FFh show a space
      {0x00, " ", false},
      {0xFF, " ", false},
      // single and double lines alike, corners, tees, the cross
      {0xC4, "q", true},
      {0xCD, "q", true},
      {0xB3, "x", true},
      {0xBA, "x", true},
      {0xDA, "l", true},
      {0xC9, "l", true},
      {0xD5, "l", true},
      {0xBB, "k", true},
      {0xB8, "k", true},
      {0xC8, "m", true},
      {0xD4, "m", true},
      {0xBC, "j", true},
      {0xBE, "j", true},
      {0xCC, "t", true},
      {0xB9, "u", true},
      {0xCB, "w", true},
      {0xD0, "v", true},
      {0xCA, "v", true},
      {0xCE, "n", true},
      {0xC5, "n", true},
      // glyphs Latin-1 lacks that the line-drawing set has
      {0xB1, "a", true},
      {0xF3, "y", true},
      {0xF2, "z", true},
      {0xE3, "{", true},
      // neither has them
      {0x01, "?", false},
      {0xDB, "?", false},
      {0xB0, "?", false},
      {0xE0, "?", false},
      {0x9E, "?", false},
      {0xEC, "?", false},
      {0x7F, "?", false},
  };
  for (const Case& c : cases) {
    const TerminalGlyph& glyph = charset.glyphs[c.cp437];
    // The byte goes out as an int, as a uint8_t would print as a character and not in hex.
    EXPECT_EQ(sent(glyph), c.sent) << std::hex << int{c.cp437};
    EXPECT_EQ(glyph.line_drawing, c.line_drawing) << std::hex << int{c.cp437};
  }
}

// Whatever the set, a glyph goes as one byte that shows that very
// character, or as a line-drawing letter, or as '?' when neither can show it.
TEST(TerminalCharset, EveryGlyphIsItselfALineOrAQuestionMark) {
  TerminalCharset charset = latin1();
  for (int byte = 0; byte < 256; ++byte) {
    const TerminalGlyph& glyph = charset.glyphs[byte];
    // The code point of the glyph shown, not of a control code: 00h shows a space, so it has to
    // give 20h to pass the last branch.
    std::uint32_t shown = cp437_code_point(static_cast<std::uint8_t>(byte));
    ASSERT_EQ(glyph.length, 1) << std::hex << byte;
    auto out = static_cast<std::uint8_t>(glyph.bytes[0]);
    // Lines come first because their byte is not their code point: C4h shows U+2500 but is sent as
    // 'q', 71h.
    if (glyph.line_drawing) {
      EXPECT_EQ(glyph.bytes[0], line_drawing_letter(shown)) << std::hex << byte;
    } else if (out == '?' && shown != '?') {
      // A '?' is right only where Latin-1 has no printable character, above FFh or from 7Fh to
      // 9Fh, and the line-drawing set has none either. Byte 3Fh, a real question mark, goes to the
      // last branch.
      EXPECT_TRUE(shown > 0xFF || (shown >= 0x7F && shown < 0xA0)) << std::hex << byte;
      EXPECT_EQ(line_drawing_letter(shown), 0) << std::hex << byte;
    } else {
      EXPECT_EQ(out, shown) << std::hex << byte;
    }
  }
}

TEST(TerminalCharset, TypedBytesStandForTheSetsCharacters) {
  TerminalCharset charset = latin1();
  EXPECT_EQ(charset.typed[0xE8], 0xE8);
  EXPECT_EQ(charset.typed[0xC8], 0xC8);
  std::int32_t characters[256];
  // Indexed by the terminal's byte, with its code point as the value and -1 for a byte without a
  // character.
  for (int byte = 0; byte < 256; ++byte) characters[byte] = byte < 0x80 ? byte : -1;
  characters[0xA4] = 0x20AC;  // as ISO-8859-15 has the euro sign
  build_byte_charset(charset, characters);
  EXPECT_EQ(charset.typed[0xA4], 0x20AC);
  // The rebuild replaces the old entries: E8h stood for è before and now stands for nothing.
  EXPECT_EQ(charset.typed[0xE8], -1);
  EXPECT_EQ(sent(charset.glyphs[0x8A]), "?");  // è: not in this set
}

TEST(TerminalCharset, Utf8SendsEveryGlyphAsBefore) {
  const TerminalCharset& charset = utf8_charset();
  EXPECT_TRUE(charset.utf8);
  for (int byte = 0; byte < 256; ++byte) {
    const TerminalGlyph& glyph = charset.glyphs[byte];
    EXPECT_EQ(sent(glyph), cp437_glyph_utf8(static_cast<std::uint8_t>(byte))) << std::hex << byte;
    EXPECT_FALSE(glyph.line_drawing);
  }
}

// Without the switch to the line-drawing set, CDh sent as 'q' would show the letter q, so lines go
// as '-' or '|' and corners and crosses as '+'. Letters of the set and UTF-8 glyphs need no switch
// and keep their bytes.
TEST(TerminalCharset, WithoutEscapeSequencesLinesBecomePlainSigns) {
  TerminalCharset charset = latin1();
  EXPECT_EQ(plain_glyph(charset, 0xCD), "-");
  EXPECT_EQ(plain_glyph(charset, 0xBA), "|");
  EXPECT_EQ(plain_glyph(charset, 0xC9), "+");
  EXPECT_EQ(plain_glyph(charset, 0xCE), "+");
  EXPECT_EQ(plain_glyph(charset, 0xB1), "?");  // ▒ has no plain sign
  EXPECT_EQ(plain_glyph(charset, 0x8A), "\xE8");
  EXPECT_EQ(plain_glyph(utf8_charset(), 0xCD), "\xE2\x95\x90");
}

}  // namespace
}  // namespace dorva

#include "platform/text/locale_charset_posix.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace dorva {
namespace {

std::string sent(const TerminalCharset& charset, std::uint8_t byte) {
  const TerminalGlyph& glyph = charset.glyphs[byte];
  return (glyph.line_drawing ? "LD:" : "") + std::string(glyph.bytes, glyph.length);
}

// The sets as iconv has them: what è (8Ah), ¼ (ACh), the double line (CDh)
// and the single one (C4h) of code page 437 are sent as, and which character
// a typed byte stands for.
TEST(LocaleCharsetPosix, SetsByTheirNames) {
  struct Case {
    const char* codeset;
    const char* e_grave;
    const char* quarter;
    const char* double_line;
    const char* single_line;
    std::uint8_t typed;
    std::int32_t character;
  };
  const Case cases[] = {
      {"ISO-8859-1", "\xE8", "\xBC", "LD:q", "LD:q", 0xE8, 0xE8},
      {"ISO-8859-15", "\xE8", "?", "LD:q", "LD:q", 0xA4, 0x20AC},  // ¼ gave way to Œ; € at A4h
      {"ISO-8859-5", "?", "?", "LD:q", "LD:q", 0xB0, 0x0410},      // Cyrillic
      {"KOI8-R", "?", "?", "\xA0", "\x80", 0xC1, 0x0430},          // box drawing of its own
      {"IBM437", "\x8A", "\xAC", "\xCD", "\xC4", 0x8A, 0xE8},      // code page 437 itself
  };
  for (const Case& c : cases) {
    TerminalCharset charset{};
    ASSERT_TRUE(charset_of_codeset(charset, c.codeset)) << c.codeset;
    EXPECT_FALSE(charset.utf8);
    EXPECT_EQ(sent(charset, 0x8A), c.e_grave) << c.codeset;
    EXPECT_EQ(sent(charset, 0xAC), c.quarter) << c.codeset;
    EXPECT_EQ(sent(charset, 0xCD), c.double_line) << c.codeset;
    EXPECT_EQ(sent(charset, 0xC4), c.single_line) << c.codeset;
    EXPECT_EQ(charset.typed[c.typed], c.character) << c.codeset;
  }
}

TEST(LocaleCharsetPosix, MultiByteAndUnknownSetsAreNotTaken) {
  for (const char* codeset : {"EUC-JP", "GB18030", "UTF-16", "no such set"}) {
    TerminalCharset charset = utf8_charset();
    EXPECT_FALSE(charset_of_codeset(charset, codeset)) << codeset;
    EXPECT_TRUE(charset.utf8) << codeset;
  }
}

// Runs read_locale_charset with LC_ALL set so, then puts the environment back.
TerminalCharset charset_in(const char* locale) {
  const char* before = std::getenv("LC_ALL");
  std::string saved = before != nullptr ? before : "";
  setenv("LC_ALL", locale, 1);
  TerminalCharset charset{};
  read_locale_charset(charset);
  if (before != nullptr) {
    setenv("LC_ALL", saved.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  return charset;
}

TEST(LocaleCharsetPosix, TheCLocaleAndUtf8KeepUtf8AndTheProgramStaysInC) {
  for (const char* locale : {"C", "POSIX", "C.UTF-8", "xx_XX.NOT-INSTALLED"}) {
    EXPECT_TRUE(charset_in(locale).utf8) << locale;
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C") << locale;
  }
}

// Needs the locale generated (scripts/test does it).
TEST(LocaleCharsetPosix, ALatin1LocaleGivesLatin1) {
  if (std::setlocale(LC_CTYPE, "it_IT.ISO-8859-1") == nullptr) GTEST_SKIP() << "it_IT.ISO-8859-1 not generated";
  std::setlocale(LC_CTYPE, "C");
  TerminalCharset charset = charset_in("it_IT.ISO-8859-1");
  EXPECT_FALSE(charset.utf8);
  EXPECT_EQ(sent(charset, 0x8A), "\xE8");
  EXPECT_EQ(sent(charset, 0xCD), "LD:q");
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

}  // namespace
}  // namespace dorva

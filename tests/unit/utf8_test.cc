#include "platform/text/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace dorva {
namespace {

std::string written(std::uint32_t code_point) {
  char bytes[4] = {};
  int length = utf8_write(code_point, bytes);
  return std::string(bytes, static_cast<std::size_t>(length));
}

// Each length's first and last code point, and a character of each; a
// surrogate and a code point past the last are written, not refused, in
// the form their neighbours take.
TEST(Utf8, WritesEachCodePointInTheShortestForm) {
  struct Case {
    std::uint32_t code_point;
    std::string bytes;
  } cases[] = {
      {0x00, std::string(1, '\0')},
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE8, "\xC3\xA8"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xD800, "\xED\xA0\x80"},
      {0xDFFF, "\xED\xBF\xBF"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x110000, "\xF4\x90\x80\x80"},
      {0x1FFFFF, "\xF7\xBF\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written(c.code_point), c.bytes) << std::hex << c.code_point;
  }
}

// What is written reads back as the same code point, over the whole range
// a reader takes.
TEST(Utf8, WhatIsWrittenReadsBack) {
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    char bytes[4];
    int length = utf8_write(cp, bytes);
    Utf8Read read = utf8_read(reinterpret_cast<const std::uint8_t*>(bytes), length);
    ASSERT_EQ(read.length, length) << std::hex << cp;
    ASSERT_EQ(read.code_point, cp);
  }
}

// Tables of glyphs are built from it when the program is compiled.
constexpr int ENCODED_LENGTH = [] {
  char bytes[4] = {};
  return utf8_write(0x20AC, bytes);
}();
static_assert(ENCODED_LENGTH == 3);

}  // namespace
}  // namespace dorva

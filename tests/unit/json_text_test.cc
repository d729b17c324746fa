/*
 * Checks how text, single signs and quoted strings are written as JSON into a fixed buffer. Two
 * small helpers give each call a fresh buffer and return what was written, so most checks compare
 * plain strings; the last tests use the buffer directly to see appending and running out of room.
 */
#include "marking/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

std::string json_of(std::string_view text) {
  char bytes[256];
  TextOut out{bytes, sizeof bytes};
  put_json_text(out, text);
  return std::string(out.text());
}

std::string json_of_sign(char32_t sign) {
  char bytes[32];
  TextOut out{bytes, sizeof bytes};
  put_json_sign(out, sign);
  return std::string(out.text());
}

TEST(JsonText, EscapesQuotesBackslashesAndControlBytes) {
  struct Case {
    std::string text;
    const char* json;
  } cases[] = {
      {"ESAME", "ESAME"},
      {"a\"b", "a\\\"b"},
      {"C:\\esercizi\\", "C:\\\\esercizi\\\\"},
      {std::string("a\0b", 3), "a\\u0000b"},
      {"\t\n\r", "\\u0009\\u000a\\u000d"},
      {"\x1F ~\x7F", "\\u001f ~\x7F"},
      {"città €", "città €"},    // UTF-8 stays as it is
      {"\xE8\xFF", "\xE8\xFF"},  // so does any other byte
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(json_of(c.text), c.json) << c.text;
}

TEST(JsonText, WritesASignInUtf8Escaped) {
  EXPECT_EQ(json_of_sign(U'A'), "A");
  EXPECT_EQ(json_of_sign(U'"'), "\\\"");
  EXPECT_EQ(json_of_sign(U'\\'), "\\\\");
  EXPECT_EQ(json_of_sign(U'\n'), "\\u000a");
  EXPECT_EQ(json_of_sign(U'È'), "\xC3\x88");
  EXPECT_EQ(json_of_sign(0x1F600), "\xF0\x9F\x98\x80");
}

// The second call appends to the first: the empty string adds just its two quotes.
TEST(JsonText, AStringGoesInItsQuotes) {
  char bytes[32];
  TextOut out{bytes, sizeof bytes};
  put_json_string(out, "a \"b\"");
  put_json_string(out, "");
  EXPECT_EQ(out.text(), "\"a \\\"b\\\"\"\"\"");
}

// An escape that does not fit is left out whole, as any text is.
TEST(JsonText, AnEscapeThatDoesNotFitIsLeftOutWhole) {
  char bytes[4];
  TextOut out{bytes, sizeof bytes};
  put_json_text(out, "ab\x01");
  EXPECT_EQ(out.text(), "ab");
  EXPECT_TRUE(out.full);
}

}  // namespace
}  // namespace dorva

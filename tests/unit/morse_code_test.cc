/*
 * Checks the lookup from a code point to its string of dots and dashes. One test pins literal
 * codes, and the others pin relations: lower case against capitals, no code used twice, and which
 * characters have none. A missing code is a null pointer, so most tests rule out null before they
 * compare or measure the string.
 */
#include "morse/morse_code.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace dorva {
namespace {

TEST(MorseCode, TheTableOfSigns) {
  // The keys are Unicode code points, not bytes of a DOS set: É is 0xC9.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {'A', ".-"},     {'Z', "--.."},    {'E', "."},      {'0', "-----"},  {'9', "----."},
      {'.', ".-.-.-"}, {',', "--..--"},  {':', "---..."}, {'?', "..--.."}, {'\'', ".----."},
      {'-', "-....-"}, {'/', "-..-."},   {'(', "-.--."},  {')', "-.--.-"}, {'"', ".-..-."},
      {'=', "-...-"},  {'+', ".-.-."},   {'@', ".--.-."}, {0xC9, "..-.."},  // É
      {'!', "-.-.--"}, {'$', "...-..-"}, {0xC0, ".--.-"}, {0xC8, ".-..-"},  // À È
      {0xD6, "---."},  {0xDC, "..--"},   {0xD1, "--.--"}, {0xC7, "-.-.."},  // Ö Ü Ñ Ç
  };
  for (const auto& [cp, code] : cases) {
    ASSERT_NE(morse_code(cp), nullptr) << cp;
    EXPECT_STREQ(morse_code(cp), code) << cp;
  }
}

TEST(MorseCode, LowerCaseHasTheCodeOfItsCapital) {
  // EXPECT_STREQ takes two null pointers as equal; that each capital has a code is asserted by the
  // test of shared codes below.
  for (std::uint32_t cp = 'a'; cp <= 'z'; ++cp) EXPECT_STREQ(morse_code(cp), morse_code(cp - 0x20));
  // Accented small letters also lie 0x20 above their capitals: 0xE9 - 0x20 = 0xC9.
  for (std::uint32_t cp : {0xE0u, 0xE8u, 0xE9u, 0xF1u, 0xF6u, 0xFCu, 0xE7u}) {
    ASSERT_NE(morse_code(cp), nullptr) << cp;
    EXPECT_STREQ(morse_code(cp), morse_code(cp - 0x20));
  }
}

// The letters, digits and ITU signs have codes of their own: no two share one.
TEST(MorseCode, NoTwoBasicSignsShareACode) {
  std::set<std::string> seen;
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:?'-/()\"=+@!$")) {
    const char* code = morse_code(static_cast<unsigned char>(c));
    ASSERT_NE(code, nullptr) << c;
    EXPECT_EQ(std::strspn(code, ".-"), std::strlen(code)) << c;
    // insert().second is false when the code is already in the set.
    EXPECT_TRUE(seen.insert(code).second) << c << " " << code;
  }
}

// What the random mode writes has a code, but for '#', which is left out.
TEST(MorseCode, RandomModeSignsAndCharactersWithoutCode) {
  for (char c : std::string("!$(),-./:=?@")) EXPECT_NE(morse_code(static_cast<unsigned char>(c)), nullptr) << c;
  EXPECT_EQ(morse_code('#'), nullptr);
  EXPECT_TRUE(morse_left_out('#'));
  // These have no code either, but are not reported as left out, so a caller can tell them from
  // '#'.
  for (std::uint32_t cp : {0u, 1u, 0x7Fu, 0x20ACu, 0x25u, 0x2Au, 0x3Cu, 0xF7u, 0xD7u, 0x263Au}) {
    EXPECT_EQ(morse_code(cp), nullptr) << cp;
    EXPECT_FALSE(morse_left_out(cp)) << cp;
  }
}

}  // namespace
}  // namespace dorva

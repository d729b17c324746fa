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

// What the random mode writes has a code, but for '#'; a character without a
// code is left out, unless it is a control character or a blank.
TEST(MorseCode, RandomModeSignsAndCharactersWithoutCode) {
  for (char c : std::string("!$(),-./:=?@")) EXPECT_NE(morse_code(static_cast<unsigned char>(c)), nullptr) << c;
  for (std::uint32_t cp : {0x23u, 0x20ACu, 0x25u, 0x2Au, 0x3Cu, 0xF7u, 0xD7u, 0xDFu, 0x263Au, 0x1F600u, 0xFFFDu}) {
    EXPECT_EQ(morse_code(cp), nullptr) << cp;
    EXPECT_TRUE(morse_left_out(cp)) << cp;
  }
  for (std::uint32_t cp : {0u, 1u, 0x1Bu, 0x7Fu, 0x85u, 0x20u, 0x0Au, 0xA0u, 0x41u, 0x2019u, 0xECu, 0x142u}) {
    EXPECT_FALSE(morse_left_out(cp)) << cp;
  }
}

// Typographic signs are sent as their plain signs, an accented letter
// without a code of its own as its letter; a character with a code is
// itself.
TEST(MorseCode, WhatACharacterIsSentAs) {
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0x2019, '\''}, {0x2018, '\''}, {0x201C, '"'}, {0x201D, '"'}, {0x201E, '"'}, {0xAB, '"'},    {0xBB, '"'},
      {0x2013, '-'},  {0x2014, '-'},  {0x2212, '-'}, {0xEC, 'I'},   {0xCC, 'I'},   {0xF2, 'O'},    {0xF9, 'U'},
      {0xE1, 'A'},    {0xEA, 'E'},    {0xFF, 'Y'},   {0x142, 'L'},  {0x15A, 'S'},  {0x17E, 'Z'},   {0x17F, 'S'},
      {0xE8, 0xE8},   {0xC0, 0xC0},   {'a', 'a'},    {'%', '%'},    {0xDF, 0xDF},  {0x152, 0x152},
  };
  for (const auto& [cp, sent] : cases) EXPECT_EQ(morse_sent_as(cp), sent) << std::hex << cp;
}

// A prosign is read from '<' to '>' in any case; its sign has its code and
// its letters back.
TEST(MorseCode, Prosigns) {
  struct Case {
    const char32_t* written;
    std::uint32_t sign;
    int length;
  } cases[] = {
      {U"<SK>", PROSIGN_FIRST, 4},
      {U"<sk> x", PROSIGN_FIRST, 4},
      {U"<Ar>", '+', 4},
      {U"<BT>", '=', 4},
      {U"<SOS>", PROSIGN_FIRST + 3, 5},
      {U"<KN", 0, 0},
      {U"<K N>", 0, 0},
      {U"SK>", 0, 0},
      {U"<SKA>", 0, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t written[PROSIGN_LONGEST] = {};
    int count = 0;
    for (; count < PROSIGN_LONGEST && c.written[count] != 0; ++count) written[count] = c.written[count];
    int length = 0;
    EXPECT_EQ(read_prosign(written, count, &length), c.sign) << count;
    if (c.sign != 0) {
      EXPECT_EQ(length, c.length) << count;
    }
  }
  EXPECT_STREQ(morse_code(PROSIGN_FIRST), "...-.-");
  EXPECT_STREQ(morse_code(PROSIGN_FIRST + 3), "...---...");
  EXPECT_STREQ(prosign_name(PROSIGN_FIRST + 1), "KN");
  EXPECT_EQ(prosign_name('+'), nullptr);
  EXPECT_EQ(morse_code(PROSIGN_FIRST + 4), nullptr);
}

}  // namespace
}  // namespace dorva

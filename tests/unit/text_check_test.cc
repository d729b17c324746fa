// The check of a whole text: its groups and samples, its encoding and the
// first character that has no code.
#include "morse/text_check.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_bytes.h"

namespace dorva {
namespace {

struct Checked {
  TextCheck check;
  int rewinds;
};

Checked check_of(const std::string& text, std::size_t piece = 4096) {
  MemoryBytes bytes{text, piece};
  MorseTiming timing = morse_timing(48000, 20, 20);
  TextCheck check = check_text(bytes.input(), timing, EncodingChoice::automatic);
  return {check, bytes.rewinds};
}

TEST(TextCheck, CountsGroupsAndSamples) {
  Checked checked = check_of(" VVVVV \r\nEE T\r\n");
  ASSERT_EQ(checked.check.result, TextCheckResult::ok);
  EXPECT_EQ(checked.check.encoding, TextEncoding::utf8);
  EXPECT_EQ(checked.check.groups, 2u);  // the header is sent, yet is no group
  EXPECT_EQ(checked.check.signs, 8u);
  // 5 V (4 elements: 6 dots of tone, 3 gaps, then the sign gap or the word
  // gap), EE (2 dots, a sign gap, the word gap), T (3 dots and the word gap),
  // after a second.
  std::uint64_t dot = 2880;
  std::uint64_t v = 6 * dot + 3 * dot;
  std::uint64_t expected =
      48000 + 5 * v + 4 * (3 * dot) + 7 * dot + (dot + 3 * dot + dot + 7 * dot) + (3 * dot + 7 * dot);
  EXPECT_EQ(checked.check.samples, expected);
  EXPECT_EQ(checked.rewinds, 0);
}

// Only a first word of five V is the header; any other word is a group.
TEST(TextCheck, OnlyTheFirstWordVvvvvIsTheHeader) {
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"vvvvv ab", 1}, {"#VV#VVV ab", 1}, {"VVVV ab", 2}, {"VVVVVV ab", 2},
      {"VVVVE ab", 2}, {"ab VVVVV", 2},   {"VVVVV", 0},   {"VVVVV VVVVV", 1},
  };
  for (const auto& [text, groups] : cases) EXPECT_EQ(check_of(text).check.groups, groups) << text;
}

TEST(TextCheck, ATextThatIsNotUtf8IsReadAgainAsCodePage437) {
  // è É in code page 437, after a UTF-8 é: the whole text is code page 437.
  Checked checked = check_of("\xC3\xA9 x \x8A\x90", 1);
  EXPECT_EQ(checked.check.encoding, TextEncoding::cp437);
  // C3h and A9h are a frame corner and ⌐ there, left out (and Windows-1252
  // fares no better: © left out, and an unassigned byte).
  EXPECT_EQ(checked.rewinds, 2);
  ASSERT_EQ(checked.check.result, TextCheckResult::ok);
  EXPECT_EQ(checked.check.left_out, 2u);
  EXPECT_EQ(checked.check.first_left_out.byte, 0xC3);
  EXPECT_EQ(check_of("\x8A\x90 x").rewinds, 1);  // all sent as code page 437: no third reading
}

// Notepad's "ANSI" on a Western Windows: È and É are E8h and E9h in
// Windows-1252, two signs without a code in code page 437.
TEST(TextCheck, ATextWithMoreCodesInWindows1252IsReadSo) {
  Checked checked = check_of("perch\xC9 \xE8 x", 3);
  ASSERT_EQ(checked.check.result, TextCheckResult::ok);
  EXPECT_EQ(checked.check.encoding, TextEncoding::cp1252);
  EXPECT_EQ(checked.check.signs, 8u);
  // The reading without a code for fewer characters: ╚ ñ ü in code page 437
  // against È ¤ and a control character in Windows-1252.
  Checked fewer = check_of("\xC8 \xA4 \x81");
  ASSERT_EQ(fewer.check.result, TextCheckResult::ok);
  EXPECT_EQ(fewer.check.encoding, TextEncoding::cp437);
  EXPECT_EQ(fewer.check.left_out, 1u);
}

// A text with a UTF-16 byte-order mark is read as UTF-16 whatever the
// choice, but a one-byte reading; a text named as UTF-8 that is not is
// refused where its bytes stop being UTF-8.
TEST(TextCheck, UtfSixteenAndANamedEncoding) {
  const std::string little("\xFF\xFE \0V\0V\0V\0V\0V\0\r\0\n\0E\0\xC8\0 \0T\0", 26);
  const std::string big("\xFE\xFF\0 \0V\0V\0V\0V\0V\0\r\0\n\0E\0\xC8\0 \0T", 26);
  Checked utf8 = check_of(" VVVVV\r\nE\xC3\x88 T");
  for (const std::string& text : {little, big}) {
    for (EncodingChoice choice : {EncodingChoice::automatic, EncodingChoice::utf8, EncodingChoice::utf16}) {
      MemoryBytes bytes{text, 3};
      TextCheck check = check_text(bytes.input(), morse_timing(48000, 20, 20), choice);
      ASSERT_EQ(check.result, TextCheckResult::ok);
      EXPECT_EQ(check.encoding, text == little ? TextEncoding::utf16le : TextEncoding::utf16be);
      EXPECT_EQ(check.samples, utf8.check.samples);
      EXPECT_EQ(check.groups, utf8.check.groups);
    }
  }
  MemoryBytes odd{little + "x"};
  EXPECT_EQ(check_text(odd.input(), morse_timing(48000, 20, 20), EncodingChoice::automatic).result,
            TextCheckResult::not_decoded);
  MemoryBytes named{"ab\r\ncd\x8A"};
  TextCheck check = check_text(named.input(), morse_timing(48000, 20, 20), EncodingChoice::utf8);
  ASSERT_EQ(check.result, TextCheckResult::not_decoded);
  EXPECT_EQ(check.no_code.line, 2u);
  EXPECT_EQ(check.no_code.column, 3u);
  EXPECT_EQ(check.no_code.byte, 0x8A);
  MemoryBytes forced{"\xE8"};  // Φ in code page 437, left out
  EXPECT_EQ(check_text(forced.input(), morse_timing(48000, 20, 20), EncodingChoice::cp437).result,
            TextCheckResult::nothing_to_send);
}

// The first character left out and the first control character, each
// where it is; '#' is left out, yet is no foreign character.
TEST(TextCheck, NamesTheFirstCharacterWithoutCodeAndWhereItIs) {
  Checked checked = check_of("a#b\r\ncd \xE2\x82\xAC x~ \x01");
  ASSERT_EQ(checked.check.result, TextCheckResult::no_code);
  EXPECT_EQ(checked.check.encoding, TextEncoding::utf8);
  EXPECT_EQ(checked.check.no_code.code_point, 1u);
  EXPECT_EQ(checked.check.no_code.line, 2u);
  EXPECT_EQ(checked.check.no_code.column, 9u);
  EXPECT_EQ(checked.check.left_out, 3u);
  EXPECT_EQ(checked.check.first_left_out.code_point, U'#');
  EXPECT_EQ(checked.check.foreign_left_out, 2u);
  EXPECT_EQ(checked.check.first_foreign.code_point, 0x20ACu);
  EXPECT_EQ(checked.check.first_foreign.line, 2u);
  EXPECT_EQ(checked.check.first_foreign.column, 4u);
  // Binary bytes: a NUL is a character without a code.
  Checked binary = check_of(std::string("PK\x03\x04\0\0", 6));
  ASSERT_EQ(binary.check.result, TextCheckResult::no_code);
  EXPECT_EQ(binary.check.no_code.code_point, 3u);
}

TEST(TextCheck, NothingToSendAndAFailedRead) {
  EXPECT_EQ(check_of("").check.result, TextCheckResult::nothing_to_send);
  EXPECT_EQ(check_of(" \r\n\t# ##\r\n").check.result, TextCheckResult::nothing_to_send);
  Checked counted = check_of("a # b");
  EXPECT_EQ(counted.check.left_out, 1u);
  EXPECT_EQ(counted.check.first_left_out.column, 3u);
  MemoryBytes failing{"abc"};
  failing.fail_at_end = true;
  EXPECT_EQ(check_text(failing.input(), morse_timing(48000, 20, 20), EncodingChoice::automatic).result,
            TextCheckResult::read_failed);
}

}  // namespace
}  // namespace dorva

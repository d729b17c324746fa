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
  TextCheck check = check_text(bytes.input(), timing);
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
  EXPECT_EQ(checked.rewinds, 1);
  EXPECT_EQ(checked.check.encoding, TextEncoding::cp437);
  // C3h is a frame corner there, without a code.
  ASSERT_EQ(checked.check.result, TextCheckResult::no_code);
  EXPECT_EQ(checked.check.no_code.byte, 0xC3);
}

TEST(TextCheck, NamesTheFirstCharacterWithoutCodeAndWhereItIs) {
  Checked checked = check_of("ab\r\ncd \xE2\x82\xAC x \x01");
  ASSERT_EQ(checked.check.result, TextCheckResult::no_code);
  EXPECT_EQ(checked.check.encoding, TextEncoding::utf8);
  EXPECT_EQ(checked.check.no_code.code_point, 0x20ACu);
  EXPECT_EQ(checked.check.no_code.line, 2u);
  EXPECT_EQ(checked.check.no_code.column, 4u);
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
  EXPECT_EQ(check_text(failing.input(), morse_timing(48000, 20, 20)).result, TextCheckResult::read_failed);
}

}  // namespace
}  // namespace dorva

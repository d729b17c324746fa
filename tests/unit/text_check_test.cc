// The text reader, the signs it gives and the check of a whole text.
#include "morse/text_check.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_bytes.h"
#include "morse/sign_reader.h"

namespace dorva {
namespace {

// The signs of a text as "code code / code" (a slash after a word's end).
std::string signs_of(const std::string& text, TextEncoding encoding, std::size_t piece = 4096) {
  MemoryBytes bytes{text, piece};
  SignReader reader;
  sign_reader_start(reader, bytes.input(), encoding);
  std::string out;
  for (;;) {
    SignRead sign = read_sign(reader);
    if (sign.kind != SignKind::sign) {
      if (sign.kind == SignKind::no_code) out += "?";
      if (sign.kind == SignKind::not_utf8) out += "!";
      return out;
    }
    out += sign.code;
    out += sign.word_ends ? " / " : " ";
  }
}

TEST(SignReader, BlanksCaseAndWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"ab", ".- -... / "},
      {"Ab aB", ".- -... / .- -... / "},
      {" \t\r\n ab \r\n\r\n\tE  ", ".- -... / . / "},  // any run of blanks is one word space
      {" VVVVV \r\nAB ", "...- ...- ...- ...- ...- / .- -... / "},
      {"a#b #  # c", ".- -... / -.-. / "},  // '#' is left out; a word of it alone is no word
      {"", ""},
      {"ab\x01", ".- -... ?"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(signs_of(text, TextEncoding::cp437), expected) << text;
    EXPECT_EQ(signs_of(text, TextEncoding::utf8, 1), expected) << text;
  }
}

TEST(SignReader, Utf8AndCodePage437) {
  // è in UTF-8 (C3 A8), cut across pieces of one byte, and in code page 437 (8Ah).
  EXPECT_EQ(signs_of("\xC3\xA8" "e", TextEncoding::utf8, 1), ".-..- . / ");
  EXPECT_EQ(signs_of("\x8A" "\x90", TextEncoding::cp437), ".-..- ..-.. / ");  // è É
  EXPECT_EQ(signs_of("a\x8A", TextEncoding::utf8), ".- / !");
  // FFh is code page 437's no-break space: a blank.
  EXPECT_EQ(signs_of("a\xFF" "b", TextEncoding::cp437), ".- / -... / ");
}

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
  EXPECT_EQ(checked.check.groups, 3u);
  EXPECT_EQ(checked.check.signs, 8u);
  // 5 V (4 elements: 6 dots of tone, 3 gaps, then the sign gap or the word
  // gap), EE (2 dots, a sign gap, the word gap), T (3 dots and the word gap),
  // after a second.
  std::uint64_t dot = 2880;
  std::uint64_t v = 6 * dot + 3 * dot;
  std::uint64_t expected = 48000 + 5 * v + 4 * 3 * dot + 7 * dot + (dot + 3 * dot + dot + 7 * dot) +
                           (3 * dot + 7 * dot);
  EXPECT_EQ(checked.check.samples, expected);
  EXPECT_EQ(checked.rewinds, 0);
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
  EXPECT_EQ(check_text(failing.input(), morse_timing(48000, 20, 20)).result,
            TextCheckResult::read_failed);
}

}  // namespace
}  // namespace dorva

#include "marking/copy_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "marking/practice_text.h"
#include "sign_groups.h"

namespace dorva {
namespace {

Signs signs;
Signs alphabet;  // the sent signs a copy's one-byte reading is chosen by
TextEncoding taken;

// Reads a copy as check does: as its bytes and the alphabet decide, unless
// `choice` names the reading.
ReadTrouble read(const std::string& text, EncodingChoice choice = EncodingChoice::automatic) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  taken = copy_text_encoding(bytes, text.size(), choice, alphabet);
  return read_signs(bytes, text.size(), taken, signs);
}

void set_alphabet(const std::string& text) {
  read_sent_signs(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), TextEncoding::utf8, alphabet);
}

// The signs read back as groups split by '|', code points past ASCII as \u escapes.
std::string groups_of(const std::string& text, EncodingChoice choice = EncodingChoice::automatic) {
  EXPECT_EQ(read(text, choice), ReadTrouble::none) << text;
  std::string out = groups_text(signs);
  EXPECT_EQ(signs.groups, out.empty() ? 0 : 1 + static_cast<int>(std::count(out.begin(), out.end(), '|')));
  return out;
}

TEST(CopyReader, GroupsAreSplitByAnyBlanksAndLineEnds) {
  struct Case {
    const char* text;
    const char* groups;
  } cases[] = {
      {"ABCDE FGHIJ", "ABCDE|FGHIJ"},
      {"  abcde\t\tfGhIj  \r\n", "ABCDE|FGHIJ"},
      {"AB\r\nCD\nEF\rGH\v\fIJ", "AB|CD|EF|GH|IJ"},
      {"", ""},
      {" \r\n\t ", ""},
      // The practice file's header, and a copy of it, are left out.
      {" VVVVV \r\nABCDE", "ABCDE"},
      {"vvvvv abcde vvvvv", "ABCDE|VVVVV"},
      {" VVVVV VVVVV \r\nABCDE", "VVVVV|ABCDE"},  // only the first word is the header
      {"VVVV ABCDE", "VVVV|ABCDE"},
      {"VVVVVV ABCDE", "VVVVVV|ABCDE"},
      // UTF-8: accented letters upper-cased, a byte-order mark left out,
      // the no-break space a blank.
      {"\xEF\xBB\xBF"
       "\xC3\xA8"
       "a\xC2\xA0"
       "\xC3\x89",
       "\\u00C8A|\\u00C9"},
      // Not UTF-8: code page 437, where 8Ah is e grave and FFh a blank.
      {"\x8A"
       "a\xFF"
       "b",
       "\\u00C8A|B"},
  };
  for (const Case& c : cases) EXPECT_EQ(groups_of(c.text), c.groups) << c.text;
}

// A copy keeps every sign it holds, '#' among them, where the practice file
// loses it (practice_text).
// A prosign written in a copy is one sign, the same as the sent one.
TEST(CopyReader, AProsignIsOneSign) {
  set_alphabet("<SK> a<kn>b <AR>");
  Signs sent = alphabet;
  ASSERT_EQ(read("<sk> A<KN>B +"), ReadTrouble::none);
  ASSERT_EQ(signs.count, sent.count);
  for (int i = 0; i < sent.count; ++i) EXPECT_EQ(signs.sign[i], sent.sign[i]) << i;
  EXPECT_EQ(signs.groups, 3);
  EXPECT_EQ(groups_of("<SK <BT>"), "<SK|=");
}

TEST(CopyReader, ACopyKeepsEverySignWritten) { EXPECT_EQ(groups_of("#AB C#D # E"), "#AB|C#D|#|E"); }

TEST(CopyReader, UtfEightAndCodePage437OfTheSameTextReadTheSame) {
  EXPECT_EQ(groups_of("\xC3\xA0\xC3\xB6 \xC3\xB1"), groups_of("\x85\x94 \xA4"));
  read("\xC3\xA0");
  EXPECT_EQ(taken, TextEncoding::utf8);
  read("\x85");
  EXPECT_EQ(taken, TextEncoding::cp437);
}

// Notepad's "Unicode" and PowerShell's '>' write UTF-16 with a byte-order
// mark: read as the same text in UTF-8, characters beyond the first plane
// included; a cut or unpaired unit is refused.
TEST(CopyReader, UtfSixteenIsReadByItsByteOrderMark) {
  const std::string text = " VVVVV \r\nPERCH\xC3\x89 citt\xC3\xA0 \xF0\x9F\x98\x80\r\n";
  const std::string expected = groups_of(text);
  EXPECT_EQ(groups_of(utf16(text)), expected);
  EXPECT_EQ(taken, TextEncoding::utf16le);
  EXPECT_EQ(groups_of(utf16(text, false)), expected);
  EXPECT_EQ(taken, TextEncoding::utf16be);
  // Named, it reads a text without a mark too, little end first.
  EXPECT_EQ(groups_of(utf16(text).substr(2), EncodingChoice::utf16), expected);
  EXPECT_EQ(read(utf16("AB") + "C"), ReadTrouble::not_decoded);
  EXPECT_EQ(read(std::string("\xFF\xFE\x41\x00\x00\xD8\x42\x00", 8)), ReadTrouble::not_decoded);
}

// A copy that is not UTF-8 is read one byte a character, as code page 437
// or as Windows-1252, whichever makes more of its characters signs of the
// file: Notepad's "ANSI" on an Italian Windows is 1252, dorva's own files
// code page 437.
TEST(CopyReader, AnEightBitCopyIsReadAsTheFilesAlphabetSays) {
  set_alphabet(
      "PERCH\xC3\x89 \xC3\x88 CITT\xC3\x80 \xC3\x87"
      "A");
  struct Case {
    const char* copy;
    TextEncoding encoding;
    const char* groups;
  } cases[] = {
      {"perch\xC9 \xC8 citt\xC0", TextEncoding::cp1252, "PERCH\\u00C9|\\u00C8|CITT\\u00C0"},
      {"PERCH\xC9 \xC8", TextEncoding::cp1252, "PERCH\\u00C9|\\u00C8"},
      {"perch\x82 citt\x85", TextEncoding::cp437, "PERCH\\u00C9|CITT\\u00C0"},
      {"\x80"
       "a",
       TextEncoding::cp437, "\\u00C7A"},                   // Ç in code page 437, € in 1252
      {"perch\xF5", TextEncoding::cp437, "PERCH\\u2321"},  // neither: a tie, code page 437
  };
  for (const Case& c : cases) {
    EXPECT_EQ(groups_of(c.copy), c.groups) << c.copy;
    EXPECT_EQ(taken, c.encoding) << c.copy;
  }
  // --encoding names the reading, whatever the alphabet says.
  EXPECT_EQ(groups_of("perch\xC9", EncodingChoice::cp437), "PERCH\\u2554");
  EXPECT_EQ(read("perch\xC9", EncodingChoice::utf8), ReadTrouble::not_decoded);
  set_alphabet("");
}

// A copy piped into dorva copy is read as the keys typed it, in any encoding.
TEST(CopyReader, ControlBytesAndTooManySignsAreRefused) {
  EXPECT_EQ(read(std::string("AB\0CD", 5)), ReadTrouble::not_text);
  EXPECT_EQ(read("AB\x1B[0m"), ReadTrouble::not_text);
  EXPECT_EQ(read("AB\x7F"), ReadTrouble::not_text);
  EXPECT_EQ(read("\xC2\x85"), ReadTrouble::not_text);  // C1 control in UTF-8
  EXPECT_EQ(read(utf16("AB") + std::string("\0\0", 2)), ReadTrouble::not_text);
  EXPECT_EQ(read(std::string(MAX_SENT_SIGNS + 1, 'A')), ReadTrouble::none);
  EXPECT_EQ(read(std::string(MAX_COPIED_SIGNS + 1, 'A')), ReadTrouble::too_long);
  // Blanks do not count towards the signs' limit, but the characters do,
  // however many bytes each takes.
  EXPECT_EQ(read(std::string(60000, ' ') + std::string(MAX_COPIED_SIGNS, 'A')), ReadTrouble::none);
  const std::string blanks(MAX_TEXT_CHARACTERS - 5, ' ');
  EXPECT_EQ(read(utf16(blanks + "ABCDE")), ReadTrouble::none);
  EXPECT_EQ(read(utf16(blanks + "ABCDEF")), ReadTrouble::too_large);
  std::string no_break_spaces;
  for (std::size_t i = 0; i < MAX_TEXT_CHARACTERS; ++i) no_break_spaces += "\xC2\xA0";
  EXPECT_EQ(read(no_break_spaces), ReadTrouble::none);
  EXPECT_EQ(read(no_break_spaces + " "), ReadTrouble::too_large);
  EXPECT_EQ(read(std::string(MAX_TEXT_BYTES + 1, ' ')), ReadTrouble::too_large);
}

}  // namespace
}  // namespace dorva

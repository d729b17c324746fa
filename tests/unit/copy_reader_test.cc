#include "marking/copy_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

Signs signs;

ReadResult read(const std::string& text, TextRole role = TextRole::copied) {
  return read_signs(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), role, signs);
}

// The signs read back as groups split by '|', code points past ASCII as \u escapes.
std::string groups_of(const std::string& text, TextRole role = TextRole::copied) {
  ReadResult result = read(text, role);
  EXPECT_EQ(result.trouble, ReadTrouble::none) << text;
  std::string out;
  for (int i = 0; i < signs.count; ++i) {
    if (i > 0 && signs.group[i] != signs.group[i - 1]) out += '|';
    if (signs.sign[i] < 0x80) {
      out += static_cast<char>(signs.sign[i]);
    } else {
      char hex[12];
      std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(signs.sign[i]));
      out += hex;
    }
  }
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

// A sent text loses what the sound leaves out, and a group of nothing else
// is no group; a copy keeps every sign it holds.
TEST(CopyReader, ASentTextKeepsOnlyTheSignsThatAreSent) {
  EXPECT_EQ(groups_of("#AB C#D # ## E#", TextRole::sent), "AB|CD|E");
  EXPECT_EQ(groups_of("VV#VVV ABC", TextRole::sent), "ABC");
  EXPECT_EQ(groups_of("#AB C#D # E", TextRole::copied), "#AB|C#D|#|E");
}

TEST(CopyReader, UtfEightAndCodePage437OfTheSameTextReadTheSame) {
  EXPECT_EQ(groups_of("\xC3\xA0\xC3\xB6 \xC3\xB1"), groups_of("\x85\x94 \xA4"));
  EXPECT_TRUE(read("\xC3\xA0").utf8);
  EXPECT_FALSE(read("\x85").utf8);
}

TEST(CopyReader, ControlBytesAndTooManySignsAreRefused) {
  EXPECT_EQ(read(std::string("AB\0CD", 5)).trouble, ReadTrouble::not_text);
  EXPECT_EQ(read("AB\x1B[0m").trouble, ReadTrouble::not_text);
  EXPECT_EQ(read("AB\x7F").trouble, ReadTrouble::not_text);
  EXPECT_EQ(read("\xC2\x85").trouble, ReadTrouble::not_text);  // C1 control in UTF-8
  EXPECT_EQ(read(std::string(MAX_SENT_SIGNS, 'A'), TextRole::sent).trouble, ReadTrouble::none);
  EXPECT_EQ(read(std::string(MAX_SENT_SIGNS + 1, 'A'), TextRole::sent).trouble, ReadTrouble::too_long);
  EXPECT_EQ(read(std::string(MAX_SENT_SIGNS + 1, 'A')).trouble, ReadTrouble::none);
  EXPECT_EQ(read(std::string(MAX_COPIED_SIGNS + 1, 'A')).trouble, ReadTrouble::too_long);
  // Blanks do not count towards the limit, but the bytes do.
  EXPECT_EQ(read(std::string(60000, ' ') + std::string(MAX_SENT_SIGNS, 'A'), TextRole::sent).trouble,
            ReadTrouble::none);
  EXPECT_EQ(read(std::string(MAX_TEXT_BYTES + 1, ' ')).trouble, ReadTrouble::too_long);
}

}  // namespace
}  // namespace dorva

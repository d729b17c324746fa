/*
 * Checks the correction sheet written for a copy: its size, its error marks and its Italian
 * wording. sheet_of takes two texts through reading, aligning, marking and writing, and leaves the
 * result of each step in globals. Tests therefore look at mark only after calling sheet_of, and it
 * describes the latest sheet alone. exam_file and exam_copy_with_errors build a long exam and a
 * copy with eight known errors, so totals and marks can be held against one number.
 */
#include "marking/copy_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "marking/aligner.h"
#include "marking/copy_mark.h"
#include "marking/practice_text.h"

namespace dorva {
namespace {

Signs sent;
Signs copied;
AlignWork work;
Alignment alignment;
CopyMark mark;
char sheet_bytes[1 << 18];

std::string sheet_of(const std::string& file, const std::string& copy, bool highlight) {
  auto bytes = [](const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); };
  read_sent_signs(bytes(file), file.size(), TextEncoding::utf8, sent);
  read_signs(bytes(copy), copy.size(), TextEncoding::utf8, copied);
  align_copy(sent, copied, work, alignment);
  mark_copy(sent, copied, alignment, -1, mark);
  TextOut out{sheet_bytes, sizeof sheet_bytes};
  write_sheet(SheetInput{sent, copied, alignment, mark, "Correzione", highlight}, out);
  // A sheet cut short by the buffer could still pass the checks on line width, so a full buffer
  // fails here.
  EXPECT_FALSE(out.full);
  return std::string(out.text());
}

int columns(const std::string& line) {
  int count = 0;
  // A UTF-8 continuation byte, 10xxxxxx, takes no column, nor do the highlight marks: è, the bytes
  // C3 A8, counts as one.
  for (char c : line)
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != HIGHLIGHT_ON && c != HIGHLIGHT_OFF ? 1 : 0;
  return count;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only text closed by a line end becomes a line; a last piece without one is dropped.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::string exam_file() {
  std::string file = " VVVVV \r\n";
  for (int g = 0; g < 48; ++g) {
    // Even groups are letters and odd ones digits: group 2 is CDEFG, group 3 is 03692.
    for (int c = 0; c < 5; ++c) file += static_cast<char>(g % 2 == 0 ? 'A' + (g + c) % 26 : '0' + (g * c) % 10);
    // A full row of five groups takes 32 bytes with its line end; the offsets in
    // exam_copy_with_errors depend on this layout.
    file += g % 5 == 4 ? " \r\n" : " ";
  }
  return file;
}

// Errors of every kind spread over the exam file: wrong, missed, not
// received, extra characters and an extra group.
std::string exam_copy_with_errors(const std::string& file) {
  // The header takes 9 bytes, so the offsets below count from the first group.
  std::string copy = file.substr(9);
  copy[3] = 'Q';
  copy[150] = 'Z';
  // Counting groups from 0, byte 100 is the last character of group 15 and 101 the blank after it,
  // so the second '*' also joins groups 15 and 16.
  copy[100] = copy[101] = '*';
  // Byte 20, inside group 3, is dropped, EE and a blank go into the middle of group 6, and a K
  // into group 31: 1 + 2 + 1 errors, and 4 more from the Q, the Z and the two '*'.
  return copy.substr(0, 20) + copy.substr(21, 19) + "EE " + copy.substr(40, 160) + "K" + copy.substr(200);
}

TEST(CopySheet, FortyEightGroupsWithAllTheirErrorsFitATerminalOf80By25) {
  std::string file = exam_file();
  std::string sheet = sheet_of(file, exam_copy_with_errors(file), true);
  std::vector<std::string> lines = lines_of(sheet);
  EXPECT_LE(lines.size(), 25u) << sheet;
  for (const std::string& line : lines) EXPECT_LE(columns(line), 80) << line;
  EXPECT_EQ(mark.counts.errors, 8) << sheet;
  // Each error is highlighted once.
  EXPECT_EQ(std::count(sheet.begin(), sheet.end(), HIGHLIGHT_ON), 8);
  EXPECT_EQ(std::count(sheet.begin(), sheet.end(), HIGHLIGHT_OFF), 8);
}

TEST(CopySheet, AwayFromATerminalAMarkerLineStandsUnderEachCopiedLine) {
  std::string file = exam_file();
  std::string sheet = sheet_of(file, exam_copy_with_errors(file), false);
  EXPECT_EQ(sheet.find(HIGHLIGHT_ON), std::string::npos);
  std::vector<std::string> lines = lines_of(sheet);
  int marks = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(columns(line), 80) << line;
    // An empty line passes this test too, but adds no caret to the sum.
    if (line.find_first_not_of(" ^") == std::string::npos)
      marks += static_cast<int>(std::count(line.begin(), line.end(), '^'));
  }
  EXPECT_EQ(marks, 8) << sheet;
}

// The line after the verdict agrees with the totals above it: a copy whose
// only errors are extra characters does not read as faultless.
TEST(CopySheet, TheLineAfterTheVerdictAgreesWithTheErrors) {
  // In the fourth case the K of FGHIJK and the group KK add up to 3. One wrong or missed sent
  // character brings the table's heading instead, even with an extra character beside it.
  struct Case {
    const char* copy;
    const char* line;
  } cases[] = {
      {"ABCDE FGHIJ", "Nessun carattere sbagliato."},
      {"ABCDE FGHIJK", "Nessun carattere trasmesso sbagliato, ma 1 carattere in più."},
      {"ABCDE XX FGHIJ", "Nessun carattere trasmesso sbagliato, ma 2 caratteri in più."},
      {"ABCDE FGHIJK KK", "Nessun carattere trasmesso sbagliato, ma 3 caratteri in più."},
      {"ABCDX FGHIJK", "Caratteri sbagliati (errori/trasmessi → presi per):"},
      {"ABCD FGHIJ", "Caratteri sbagliati (errori/trasmessi → presi per):"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = lines_of(sheet_of("ABCDE FGHIJ", c.copy, false));
    // rfind from position 0 can match only at the start, so this finds the line that begins with
    // these words.
    auto verdict = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.rfind("Errori ammessi", 0) == 0; });
    ASSERT_LT(verdict + 1, lines.end()) << c.copy;
    EXPECT_EQ(verdict[1], c.line) << c.copy;
  }
}

TEST(CopySheet, AGroupWiderThanALineGoesOnOverTheNext) {
  std::string sheet = sheet_of("ABCDE", std::string(300, 'X') + " ABCDE", false);
  for (const std::string& line : lines_of(sheet)) EXPECT_LE(columns(line), 80) << line;
  // Every X is extra, so the one sent group must still be paired with the ABCDE that follows them.
  EXPECT_EQ(mark.counts.extra, 300);
  EXPECT_NE(sheet.find("ABCDE\n"), std::string::npos) << sheet;
}

}  // namespace
}  // namespace dorva

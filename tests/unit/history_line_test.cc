/*
 * Checks the tab-separated line that keeps one result in the history, both as text and read back
 * into a HistoryMark. Most tests write a mark and compare the exact line, or read a given line and
 * compare its fields. The reader has to accept lines with fewer or more fields than are written
 * now, yet refuse one whose known fields are damaged or disagree. It is given the line without its
 * line end, so tests that read back written text cut off the last byte.
 */
#include "marking/history_line.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

TEST(HistoryLine, AWrittenLineReadsBack) {
  static CopyMark mark;
  mark.character_count = 2;
  // Four sent, with 2 + 1 errors of two sorts; the line keeps only their sum, so it becomes
  // "H:4:3".
  mark.characters[0] = CharacterErrors{U'H', 4, 2, 1};
  // The sign is the separator itself, giving "::3:0"; the reader must take the sign first and look
  // for the colon after it.
  mark.characters[1] = CharacterErrors{U':', 3, 0, 0};
  // The errors must equal the three counts after them: 4 = 2 + 1 + 1. The tab in the file name
  // would pass for a field's end, so it is written as "?". The signs are left empty here because
  // the line takes them from the CopyMark.
  HistoryMark entry{"2026-12-25T18:30:00", "copia\tuno.txt",          10,     7, 4, 2, 1, 1, {}, 30, 0,
                    Verdict::NOT_PASSED,   "snr:10,band:500,seed:42", "nzart"};
  char bytes[256];
  TextOut out{bytes, sizeof bytes};
  write_history_line(entry, mark, out);
  EXPECT_EQ(out.text(),
            "2026-12-25T18:30:00\tcopia?uno.txt\t10\t7\t4\t2\t1\t1\tH:4:3 "
            "::3:0\t30\t0\tfail\tsnr:10,band:500,seed:42\tnzart\n");
  HistoryMark read{};
  ASSERT_TRUE(read_history_line(out.text().substr(0, out.length - 1), read));
  EXPECT_EQ(read.wpm, 10);
  EXPECT_EQ(read.character_wpm, 30);
  EXPECT_EQ(read.errors, 4);
  // Zero errors allowed is a real limit and is written as 0; only -1 stands for a limit not known.
  EXPECT_EQ(read.max_errors, 0);
  EXPECT_EQ(read.verdict, Verdict::NOT_PASSED);
  EXPECT_EQ(read.band, "snr:10,band:500,seed:42");
  EXPECT_EQ(read.rule, "nzart");
  SignEntry sign{};
  // Each call takes one entry off the front of this view, until it returns false.
  std::string_view signs = read.signs;
  ASSERT_TRUE(next_sign_entry(signs, sign));
  EXPECT_EQ(sign.sign, U'H');
  EXPECT_EQ(sign.errors, 3);
  ASSERT_TRUE(next_sign_entry(signs, sign));
  EXPECT_EQ(sign.sign, U':');
  EXPECT_EQ(sign.sent, 3);
  EXPECT_FALSE(next_sign_entry(signs, sign));

  // What is not known is written "-" and read back as not known.
  entry = HistoryMark{"2026-12-25T18:30:00", "ESAME", 0, 7, 4, 2, 1, 1, {}, 0, -1, Verdict::NOT_KNOWN, {}, {}};
  // A new writer starts again at the front of the same bytes.
  out = TextOut{bytes, sizeof bytes};
  write_history_line(entry, mark, out);
  EXPECT_EQ(out.text(), "2026-12-25T18:30:00\tESAME\t-\t7\t4\t2\t1\t1\tH:4:3 ::3:0\t-\t-\t-\t-\t-\n");
  // The mark still holds the first line's values, so this also shows that reading replaces them,
  // 10 wpm by 0 for instance.
  ASSERT_TRUE(read_history_line(out.text().substr(0, out.length - 1), read));
  EXPECT_EQ(read.wpm, 0);
  EXPECT_EQ(read.character_wpm, 0);
  EXPECT_EQ(read.max_errors, -1);
  EXPECT_EQ(read.verdict, Verdict::NOT_KNOWN);
  // An unknown band comes back as the dash itself, while an unknown rule comes back empty.
  EXPECT_EQ(read.band, "-");
  EXPECT_EQ(read.rule, "");
}

// A line of dorva 1.0.0 has the first nine fields only; a later dorva's
// has more after the ones read here. Both read, the later fields unseen.
TEST(HistoryLine, OlderAndNewerLinesRead) {
  struct Case {
    const char* line;
    int character_wpm;
    int max_errors;
    Verdict verdict;
    int allowance;
    bool passed;
  };
  // Without a stored limit the allowance is worked out from the length: 240 characters allow 12
  // errors, so 13 fail and 12 pass. A stored limit replaces that. A stored verdict outweighs the
  // count: 3 errors of 6 allowed still fail when the line says "fail".
  const Case cases[] = {
      {"2026-12-25T18:30:00\tESAME\t20\t240\t13\t13\t0\t0\tA:1:0", 0, -1, Verdict::NOT_KNOWN, 12, false},
      {"2026-12-25T18:30:00\tESAME\t20\t240\t12\t12\t0\t0\t", 0, -1, Verdict::NOT_KNOWN, 12, true},
      {"2026-12-25T18:30:00\tESAME\t20\t240\t13\t13\t0\t0\tA:1:0\t25", 25, -1, Verdict::NOT_KNOWN, 12, false},
      {"2026-12-25T18:30:00\tESAME\t20\t240\t13\t13\t0\t0\tA:1:0\t25\t20\tpass", 25, 20, Verdict::PASSED, 20, true},
      {"2026-12-25T18:30:00\tESAME\t20\t240\t3\t3\t0\t0\tA:1:0\t25\t6\tfail\tlesson 4\t\tX=1", 25, 6,
       Verdict::NOT_PASSED, 6, false},
      {"2026-12-25T18:30:00\tESAME\t20\t240\t3\t3\t0\t0\tA:1:0\t-\t-\t-\t", 0, -1, Verdict::NOT_KNOWN, 12, true},
  };
  for (const Case& c : cases) {
    HistoryMark read{};
    ASSERT_TRUE(read_history_line(c.line, read)) << c.line;
    EXPECT_EQ(read.wpm, 20) << c.line;
    EXPECT_EQ(read.character_wpm, c.character_wpm) << c.line;
    EXPECT_EQ(read.max_errors, c.max_errors) << c.line;
    EXPECT_EQ(read.verdict, c.verdict) << c.line;
    EXPECT_EQ(mark_allowance(read), c.allowance) << c.line;
    EXPECT_EQ(mark_passed(read), c.passed) << c.line;
  }
  // The rule after the verdict, and a later dorva's field after it.
  HistoryMark read{};
  // The opposite case: 14 errors are over the limit of 12, but the stored "pass" decides.
  ASSERT_TRUE(
      read_history_line("2026-12-25T18:30:00\tESAME\t8\t240\t14\t14\t0\t0\tA:1:0\t8\t12\tpass\t-\tit\tX=1", read));
  EXPECT_EQ(read.rule, "it");
  EXPECT_TRUE(mark_passed(read));
}

// A callsign drill's line is a whole line with its kind and score after
// the verdict; a mark's line has no kind.
TEST(HistoryLine, ADrillsLineCarriesItsKindAndScore) {
  HistoryMark drill{"2027-01-02T10:00:00", "-", 24, 60, 3, 2, 1, 0, {}, 24, -1, Verdict::NOT_KNOWN, {}, {},
                    CALL_DRILL_KIND,       1234};
  // With no characters in the mark the signs field is empty, which leaves two tabs in a row in the
  // line.
  CopyMark mark{};
  char bytes[256];
  TextOut out{bytes, sizeof bytes};
  write_history_line(drill, mark, out);
  EXPECT_EQ(out.text(), "2027-01-02T10:00:00\t-\t24\t60\t3\t2\t1\t0\t\t24\t-\t-\t-\t-\tcalls\t1234\n");
  HistoryMark read{};
  ASSERT_TRUE(read_history_line(out.text().substr(0, out.length - 1), read));
  EXPECT_EQ(read.kind, CALL_DRILL_KIND);
  EXPECT_EQ(read.score, 1234);
  EXPECT_EQ(read.characters, 60);
  HistoryMark plain{};
  // This line ends at the verdict, so there is no kind to read.
  ASSERT_TRUE(read_history_line("2026-12-25T18:30:00\tESAME\t20\t240\t3\t3\t0\t0\tA:1:0\t25\t6\tfail", plain));
  EXPECT_TRUE(plain.kind.empty());
  // An unknown field such as "X=1" in that place is passed over, but "calls" promises a score, so
  // a line where it is absent or not a number is refused.
  const char* damaged[] = {
      "2027-01-02T10:00:00\t-\t24\t60\t3\t2\t1\t0\t\t24\t-\t-\t-\t-\tcalls",
      "2027-01-02T10:00:00\t-\t24\t60\t3\t2\t1\t0\t\t24\t-\t-\t-\t-\tcalls\tmany",
  };
  for (const char* line : damaged) EXPECT_FALSE(read_history_line(line, read)) << line;
}

TEST(HistoryLine, DamagedAndForeignLinesAreRefused) {
  // Each line breaks one rule. A lone C3 byte is an unfinished UTF-8 character, 99999999999 does
  // not fit a 32-bit int, and 01 is a control character. An unknown speed must be "-", not empty,
  // and "SUPERATA" is none of the verdict words.
  const char* refused[] = {
      "",
      "date\tfile\twpm\tcharacters\terrors\twrong\tmissed\textra\tsigns",
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0",  // a field short
      "2026-12-25 18:30:00\tESAME\t-\t240\t12\t12\t0\t0\tA:1:0",
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t11\t0\t0\tA:1:0",  // counts disagree
      "2026-12-25T18:30:00\tESAME\tfast\t240\t12\t12\t0\t0\tA:1:0",
      "2026-12-25T18:30:00\tESAME\t-\t-240\t12\t12\t0\t0\tA:1:0",
      "2026-12-25T18:30:00\tESAME\t-\t99999999999\t12\t12\t0\t0\tA:1:0",
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0\tA:1:2",  // more errors than sent
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0\tA:1",
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0\tA:1:0 ",
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0\t\xC3:1:0",
      "2026-12-25T18:30:00\tES\x01ME\t-\t240\t12\t12\t0\t0\tA:1:0",
      // The fields read here must hold what they say, whatever follows.
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0\tA:1:0\tmore",
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0\tA:1:0\t\t12\tpass",
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0\tA:1:0\t20\tmany\tpass",
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0\tA:1:0\t20\t12\tSUPERATA\tmore",
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0\tA:1:0\t20\t12\tpass\t-\ti\x01t",
  };
  for (const char* line : refused) {
    HistoryMark read{};
    EXPECT_FALSE(read_history_line(line, read)) << line;
  }
}

}  // namespace
}  // namespace dorva

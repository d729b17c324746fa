/*
 * Checks the tab-separated line that stores one marked copy: writing it, reading it back, and
 * refusing damaged lines. The writer takes the totals from a HistoryMark and the signs from a
 * CopyMark; the reader returns the signs as text, which next_sign_entry then takes apart one entry
 * at a time.
 */
#include "marking/history_line.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

TEST(HistoryLine, AWrittenLineReadsBack) {
  static CopyMark mark;
  mark.character_count = 2;
  // Sent 4 times with 2 and 1 errors, this sign is written as "H:4:3": the two kinds are added up.
  mark.characters[0] = CharacterErrors{U'H', 4, 2, 1};
  mark.characters[1] = CharacterErrors{U':', 3, 0, 0};
  // A tab inside the file name would start a new field, so it is written as "?". The total of 4
  // errors must equal 2 + 1 + 1, or the reader refuses the line.
  HistoryMark entry{"2026-12-25T18:30:00", "copia\tuno.txt", 20, 7, 4, 2, 1, 1, {}};
  char bytes[256];
  TextOut out{bytes, sizeof bytes};
  write_history_line(entry, mark, out);
  EXPECT_EQ(out.text(), "2026-12-25T18:30:00\tcopia?uno.txt\t20\t7\t4\t2\t1\t1\tH:4:3 ::3:0\n");
  HistoryMark read{};
  // The reader takes a line without its newline.
  ASSERT_TRUE(read_history_line(out.text().substr(0, out.length - 1), read));
  EXPECT_EQ(read.wpm, 20);
  EXPECT_EQ(read.errors, 4);
  SignEntry sign{};
  std::string_view signs = read.signs;
  ASSERT_TRUE(next_sign_entry(signs, sign));
  EXPECT_EQ(sign.sign, U'H');
  EXPECT_EQ(sign.errors, 3);
  // The sign is itself a colon, so "::3:0" cannot simply be split at its first colon.
  ASSERT_TRUE(next_sign_entry(signs, sign));
  EXPECT_EQ(sign.sign, U':');
  EXPECT_EQ(sign.sent, 3);
  EXPECT_FALSE(next_sign_entry(signs, sign));
}

TEST(HistoryLine, DamagedAndForeignLinesAreRefused) {
  const char* refused[] = {
      "",
      "date\tfile\twpm\tcharacters\terrors\twrong\tmissed\textra\tsigns",
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0",               // a field short
      "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0\tA:1:0\tmore",  // one too many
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
  };
  for (const char* line : refused) {
    HistoryMark read{};
    EXPECT_FALSE(read_history_line(line, read)) << line;
  }
  HistoryMark read{};
  // An empty last field is accepted as long as its tab is there, and "-" is a valid speed.
  EXPECT_TRUE(read_history_line("2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0\t", read));
}

}  // namespace
}  // namespace dorva

#include "marking/progress.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

std::string line_of(const char* when, int characters, int errors, const std::string& signs) {
  return std::string(when) + "\tESAME\t-\t" + std::to_string(characters) + "\t" + std::to_string(errors) + "\t" +
         std::to_string(errors) + "\t0\t0\t" + signs + "\n";
}

TEST(Progress, CharactersAreRankedWeakestFirstOnlyWhenSentOftenEnough) {
  static Progress progress;
  std::string history = "a piece of a line cut by the read\n" +
                        line_of("2026-12-20T10:00:00", 60, 6, "H:20:5 S:20:1 E:20:0 Q:5:5") + "a damaged line\n" +
                        line_of("2026-12-21T10:00:00", 40, 3, "H:20:1 S:10:2 E:10:0\r");
  read_progress(history, true, progress);
  EXPECT_EQ(progress.marks, 2);
  EXPECT_EQ(progress.damaged, 1);
  EXPECT_EQ(progress.damaged_line[0], 3);
  EXPECT_EQ(progress.first_when, "2026-12-20T10:00:00");
  ASSERT_EQ(progress.ranked, 3);            // Q, sent 5 times, is not judged
  EXPECT_EQ(progress.signs[0].sign, U'H');  // 6 of 40
  EXPECT_EQ(progress.signs[1].sign, U'S');  // 3 of 30
  EXPECT_EQ(progress.signs[2].sign, U'E');
  char bytes[8];
  TextOut set{bytes, sizeof bytes};
  put_learning_set(progress, set);
  EXPECT_EQ(set.text(), "HS");
}

// Marks made before '#' was left out of the marking counted it as sent:
// it is not ranked, and the mark's own totals stay as they were recorded.
TEST(Progress, ASignLeftOutOfTheSoundIsNotRanked) {
  static Progress progress;
  std::string history =
      line_of("2026-12-20T10:00:00", 60, 30, "#:30:30 H:30:0") + line_of("2026-12-21T10:00:00", 40, 0, "H:40:0");
  read_progress(history, false, progress);
  ASSERT_EQ(progress.sign_count, 1);
  EXPECT_EQ(progress.signs[0].sign, U'H');
  EXPECT_EQ(progress.recent[0].characters, 60);
  EXPECT_EQ(progress.recent[0].errors, 30);
  char bytes[8];
  TextOut set{bytes, sizeof bytes};
  put_learning_set(progress, set);
  EXPECT_EQ(set.text(), "");
}

TEST(Progress, TheLastMarksAreKeptOldestFirst) {
  static Progress progress;
  std::string history;
  for (int day = 10; day < 10 + RECENT_MARKS + 3; ++day) {
    std::string when = "2026-12-" + std::to_string(day) + "T10:00:00";
    history += line_of(when.c_str(), 100, day, "");
  }
  read_progress(history, false, progress);
  ASSERT_EQ(progress.recent_count, RECENT_MARKS);
  EXPECT_EQ(progress.recent[0].errors, 13);
  EXPECT_EQ(progress.recent[RECENT_MARKS - 1].errors, 12 + RECENT_MARKS);
  static char picture[1 << 14];
  TextOut out{picture, sizeof picture};
  write_progress_picture(progress, false, out);
  EXPECT_FALSE(out.full);
  std::string text(out.text());
  // The worst mark has the whole bar; no line is wider than 80 columns.
  EXPECT_NE(text.find("22,0 % ########################################\n"), std::string::npos) << text;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
  }
}

}  // namespace
}  // namespace dorva

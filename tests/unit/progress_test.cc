#include "marking/progress.h"

#include <gtest/gtest.h>

#include <string>

#include "morse/morse_code.h"

namespace dorva {
namespace {

std::string line_of(const char* when, int characters, int errors, const std::string& signs) {
  return std::string(when) + "\tESAME\t-\t" + std::to_string(characters) + "\t" + std::to_string(errors) + "\t" +
         std::to_string(errors) + "\t0\t0\t" + signs + "\n";
}

TEST(Progress, CharactersAreRankedWeakestFirstOnlyWhenSentOftenEnough) {
  static Progress progress;
  std::string history = line_of("2026-12-20T10:00:00", 60, 6, "H:20:5 S:20:1 E:20:0 Q:5:5") + "a damaged line\n" +
                        line_of("2026-12-21T10:00:00", 40, 3, "H:20:1 S:10:2 E:10:0\r");
  read_progress(history, progress);
  EXPECT_EQ(progress.marks, 2);
  EXPECT_EQ(progress.damaged, 1);
  EXPECT_EQ(progress.damaged_line[0], 2);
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

// The history comes in pieces of any size; each cut, wherever it falls,
// gives what the whole gives. A last line without its end still counts,
// a line beyond the buffer is damaged, and the ones after it read.
TEST(Progress, PiecesOfAnySizeReadAsTheWhole) {
  std::string history = line_of("2026-12-20T10:00:00", 60, 6, "H:20:5 S:20:1 E:20:0") + "\n" +
                        std::string(HISTORY_LINE_BYTES + 10, 'x') + "\n" +
                        line_of("2026-12-21T10:00:00", 40, 3, "H:20:1 S:10:2 E:10:0");
  history.pop_back();
  static Progress whole;
  read_progress(history, whole);
  EXPECT_EQ(whole.marks, 2);
  EXPECT_EQ(whole.damaged, 1);
  EXPECT_EQ(whole.damaged_line[0], 3);
  for (std::size_t size : {1u, 2u, 7u, 4096u}) {
    static Progress pieces;
    start_progress(pieces);
    for (std::size_t at = 0; at < history.size(); at += size) add_history_bytes(pieces, history.substr(at, size));
    end_progress(pieces);
    EXPECT_EQ(pieces.marks, 2) << size;
    EXPECT_EQ(pieces.damaged, 1) << size;
    EXPECT_EQ(pieces.damaged_line[0], 3) << size;
    EXPECT_EQ(pieces.first_when, "2026-12-20T10:00:00") << size;
    ASSERT_EQ(pieces.ranked, whole.ranked) << size;
    for (int i = 0; i < whole.ranked; ++i) {
      EXPECT_EQ(pieces.signs[i].sign, whole.signs[i].sign) << size;
      EXPECT_EQ(pieces.signs[i].sent, whole.signs[i].sent) << size;
    }
    ASSERT_EQ(pieces.recent_count, 2) << size;
    EXPECT_EQ(recent_mark(pieces, 1).when, "2026-12-21T10:00:00") << size;
    EXPECT_EQ(recent_mark(pieces, 1).errors, 3) << size;
  }
}

// Years of marks are all counted, from the first one's date.
TEST(Progress, ALongHistoryIsReadWhole) {
  std::string history;
  for (int mark = 0; mark < 36000; ++mark) {
    std::string when = "20" + std::to_string(25 + mark / 12000) + "-01-02T12:02:00";
    history += line_of(when.c_str(), 240, mark % 20, "A:20:1 B:40:0 C:30:2 D:10:0 E:50:1 F:20:3 G:10:0 H:30:1");
  }
  ASSERT_GT(history.size(), 3u << 20);
  static Progress progress;
  read_progress(history, progress);
  EXPECT_EQ(progress.marks, 36000);
  EXPECT_EQ(progress.damaged, 0);
  EXPECT_EQ(progress.first_when, "2025-01-02T12:02:00");
  EXPECT_EQ(progress.signs[0].sign, U'F');
  EXPECT_EQ(progress.signs[0].sent, 36000LL * 20);
  EXPECT_EQ(recent_mark(progress, RECENT_MARKS - 1).errors, 35999 % 20);
}

// Marks made before '#' was left out of the marking counted it as sent:
// it is not ranked, and the mark's own totals stay as they were recorded.
TEST(Progress, ASignLeftOutOfTheSoundIsNotRanked) {
  static Progress progress;
  std::string history =
      line_of("2026-12-20T10:00:00", 60, 30, "#:30:30 H:30:0") + line_of("2026-12-21T10:00:00", 40, 0, "H:40:0");
  read_progress(history, progress);
  ASSERT_EQ(progress.ranked, 1);
  EXPECT_EQ(progress.signs[0].sign, U'H');
  EXPECT_EQ(recent_mark(progress, 0).characters, 60);
  EXPECT_EQ(recent_mark(progress, 0).errors, 30);
  char bytes[8];
  TextOut set{bytes, sizeof bytes};
  put_learning_set(progress, set);
  EXPECT_EQ(set.text(), "");
}

// Each mark counts under the band it was heard in: clean (as every line of
// an earlier dorva), by its SNR, or other conditions without noise.
TEST(Progress, MarksAreTotalledByTheBandTheyWereHeardIn) {
  struct Case {
    const char* band;
    BandClass kind;
  };
  const Case cases[] = {
      {"", BandClass::CLEAN},
      {"-", BandClass::CLEAN},
      {"seed:3,snr:30,band:500", BandClass::SNR_20_UP},
      {"seed:3,snr:20,band:500", BandClass::SNR_20_UP},
      {"seed:3,snr:19,band:250,qrm:2", BandClass::SNR_10_TO_19},
      {"snr:0,band:500", BandClass::SNR_0_TO_9},
      {"seed:1,snr:-1,band:500", BandClass::SNR_BELOW_0},
      {"seed:1,snr:-10,band:3000,qsb:10", BandClass::SNR_BELOW_0},
      {"seed:7,qsb:10,qsb-rate:20", BandClass::NO_NOISE},
      {"weight:35", BandClass::NO_NOISE},
      {"seed:7,snr:x,qrm:1", BandClass::NO_NOISE},
  };
  for (const Case& c : cases) EXPECT_EQ(band_class(c.band), c.kind) << c.band;

  static Progress progress;
  read_progress(
      "2027-01-02T12:02:00\tESAME\t20\t240\t24\t24\t0\t0\t\t20\t12\tfail\n"
      "2027-01-03T12:02:00\tESAME\t20\t240\t12\t12\t0\t0\t\t20\t12\tpass\t-\n"
      "2027-01-04T12:02:00\tESAME\t20\t240\t30\t30\t0\t0\t\t20\t12\tfail\tseed:5,snr:-5,band:500\n"
      "2027-01-05T12:02:00\tESAME\t20\t240\t6\t6\t0\t0\t\t20\t12\tpass\tseed:5,snr:25,band:500\n",
      progress);
  EXPECT_TRUE(progress.any_band);
  const BandTotals& clean = progress.bands[static_cast<int>(BandClass::CLEAN)];
  EXPECT_EQ(clean.marks, 2);
  EXPECT_EQ(clean.characters, 480);
  EXPECT_EQ(clean.errors, 36);
  EXPECT_EQ(progress.bands[static_cast<int>(BandClass::SNR_BELOW_0)].errors, 30);
  EXPECT_EQ(progress.bands[static_cast<int>(BandClass::SNR_20_UP)].marks, 1);
  EXPECT_EQ(progress.bands[static_cast<int>(BandClass::NO_NOISE)].marks, 0);
  read_progress("2027-01-03T12:02:00\tESAME\t20\t240\t12\t12\t0\t0\t\t20\t12\tpass\t-\n", progress);
  EXPECT_FALSE(progress.any_band);
}

// A prosign is ranked as any sign, but the learning set, which the learning
// mode draws characters from, goes without it.
TEST(Progress, AProsignIsRankedButNotInTheLearningSet) {
  static Progress progress;
  read_progress(line_of("2026-12-20T10:00:00", 60, 30, "\xEE\x80\x80:30:20 H:30:10"), progress);
  ASSERT_EQ(progress.ranked, 2);
  EXPECT_EQ(progress.signs[0].sign, PROSIGN_FIRST);
  char bytes[8];
  TextOut set{bytes, sizeof bytes};
  put_learning_set(progress, set);
  EXPECT_EQ(set.text(), "H");
}

TEST(Progress, TheLastMarksAreKeptOldestFirst) {
  static Progress progress;
  std::string history;
  for (int day = 10; day < 10 + RECENT_MARKS + 3; ++day) {
    std::string when = "2026-12-" + std::to_string(day) + "T10:00:00";
    history += line_of(when.c_str(), 100, day, "");
  }
  read_progress(history, progress);
  ASSERT_EQ(progress.recent_count, RECENT_MARKS);
  EXPECT_EQ(recent_mark(progress, 0).errors, 13);
  EXPECT_EQ(recent_mark(progress, RECENT_MARKS - 1).errors, 12 + RECENT_MARKS);
}

// A callsign drill is no mark: counted on its own, its characters not
// ranked, and the marks around it read as before.
TEST(Progress, DrillsAreCountedApartFromTheMarks) {
  static Progress progress;
  std::string drill = "2026-12-22T10:00:00\t-\t22\t60\t3\t3\t0\t0\t\t22\t-\t-\t-\t-\tcalls\t";
  std::string history = line_of("2026-12-20T10:00:00", 60, 6, "H:20:5") + drill + "900\n" + drill + "1400\n" + drill +
                        "1100\n" + line_of("2026-12-23T10:00:00", 40, 3, "H:20:1");
  read_progress(history, progress);
  EXPECT_EQ(progress.marks, 2);
  EXPECT_EQ(progress.damaged, 0);
  EXPECT_EQ(progress.drills, 3);
  EXPECT_EQ(progress.last_drill_score, 1100);
  EXPECT_EQ(progress.best_drill_score, 1400);
  ASSERT_EQ(progress.recent_count, 2);
  EXPECT_EQ(recent_mark(progress, 1).when, "2026-12-23T10:00:00");
  ASSERT_EQ(progress.sign_count, 1);
  EXPECT_EQ(progress.signs[0].sent, 40);
}

}  // namespace
}  // namespace dorva

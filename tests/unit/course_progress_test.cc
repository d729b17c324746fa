/*
 * Checks the progress report of a course, as a text picture and as JSON. read_fixture parses
 * lesson and drill lines into three records, and the tests join these with a goal time in a
 * CourseProgress for the writers. The lesson lines are read twice, once for the state of the
 * course and once for the minutes of each day. Every test shares one static fixture, so a new call
 * to read_fixture replaces what earlier references show.
 */
#include "marking/course_progress.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

// The order stands at the end of each lesson line. Its first five characters are the learned set
// KMURE in the tests below, and the sixth, S, is the next one.
const char* const ORDER = "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X";

// Two lessons, the second today, and one drill today.
struct Fixture {
  CourseState course;
  LessonDays lessons;
  DrillRecord drills;
};

// The default day is that of the second lesson and of the drill, which puts both in the last
// column of the chart.
Fixture& read_fixture(const std::string& course_text, const std::string& drill_text,
                      const char* today_is = "2027-01-02") {
  // The same object is returned each time: a test must finish with one picture before it reads the
  // next fixture.
  static Fixture fixture;
  int today = 0;
  EXPECT_TRUE(day_of(today_is, today));
  // Each record goes through start, add and end in that order. The start calls also clear what the
  // previous test left in the static fixture.
  start_course_state(fixture.course);
  start_lesson_days(fixture.lessons, today);
  start_drill_record(fixture.drills, today);
  add_course_bytes(fixture.course, course_text);
  add_lesson_day_bytes(fixture.lessons, course_text);
  add_drill_bytes(fixture.drills, drill_text);
  end_course_state(fixture.course);
  end_lesson_days(fixture.lessons);
  end_drill_record(fixture.drills);
  return fixture;
}

// K:30:1 means 30 sendings of K with 1 error, and M>K:2 that M was taken for K twice. The report
// counts the last 30 sendings: K has 0 errors, all from the second lesson, and R has 1, half of
// the 2 in its latest 60.
std::string two_lessons() {
  // The std::string around the first literal is needed, as two char pointers cannot be joined with
  // +.
  return std::string(
             "2027-01-01T18:00:00\t4\t4\t20\t10\t150\t5\tadd\tK:30:1 M:30:2 U:30:1 R:60:1\tM>K:2 U>R:1 R>K:3\t") +
         ORDER + "\n" + "2027-01-02T09:00:00\t5\t5\t25\t12\t300\t5\tstay\tK:30:0 R:60:2 E:30:10\tE>I:4\t" + ORDER +
         "\n";
}

// K:2:0:400,500 stands for two drawings of K, none wrong, answered in 400 and 500 ms, so its
// median is 450. The 120000 ms of the drill are the 2 minutes it adds to the chart.
const std::string DRILL = "2027-01-02T10:00:00\t20\t3\t120000\tK:2:0:400,500 E:1:1:1500 H:1:0:700\n";

// Returns a copy of the text, since the next call writes over the static buffer.
std::string picture(const Fixture& fixture, bool blocks, int goal_ms = DEFAULT_GOAL_MS) {
  CourseProgress progress{&fixture.course, &fixture.lessons, &fixture.drills, goal_ms};
  static char bytes[1 << 14];
  TextOut out{bytes, sizeof bytes};
  write_course_picture(progress, blocks, out);
  return std::string(out.text());
}

TEST(CourseProgress, WhereTheCourseStandsAndEachCharactersErrorsAndMedian) {
  Fixture& fixture = read_fixture(two_lessons(), DRILL);
  std::string text = picture(fixture, true);
  EXPECT_NE(text.find("Corso: lezione 5, 5 caratteri imparati: KMURE\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Il prossimo carattere: S\n"), std::string::npos) << text;
  // The speeds are those of the latest lesson, 25 and 12, not the 20 and 10 of the first.
  EXPECT_NE(text.find("caratteri a 25 parole al minuto, spazi a 12"), std::string::npos) << text;
  // The learned set in order, then a character only a drill drew.
  EXPECT_NE(text.find("  K    0/30      450 ms\n"
                      "  M    2/30        - (nessun esercizio)\n"),
            std::string::npos)
      << text;
  // The star marks a median over the goal: with the default goal E at 1500 ms has one and H at 700
  // ms has none.
  EXPECT_NE(text.find("  E   10/30     1500 ms *\n"
                      "  H    0/0       700 ms\n"),
            std::string::npos)
      << text;
  // A higher goal marks none.
  EXPECT_EQ(picture(fixture, true, 2000).find(" *\n"), std::string::npos);
  // The pairs, most confused first.
  EXPECT_NE(text.find("  E preso per I: 4\n  R preso per K: 3\n  M preso per K: 2\n"), std::string::npos) << text;
}

TEST(CourseProgress, TheChartOfMinutesADayWithBlocksOrHashes) {
  Fixture& fixture = read_fixture(two_lessons(), DRILL);
  // Yesterday 150 characters at 10 wpm (3 minutes), today 300 at 12 (5)
  // and the drill's 2: 7 minutes, the top of the chart.
  std::string blocks = picture(fixture, true);
  // Days without practice show a dot in the bottom row; only the last two columns have minutes.
  // Four rows stand for 7 minutes, so the 3 of yesterday fill 3 / 7 * 4 = 1.7 rows: one full block
  // and one of six eighths.
  std::string dots(CHART_DAYS - 2, '.');
  EXPECT_NE(blocks.find("(al massimo 7):\n"
                        "                             █\n"
                        "                             █\n"
                        "                            ▆█\n"
                        "  " +
                        dots + "██\n"),
            std::string::npos)
      << blocks;
  // A hash has no part heights, so the 1.7 rows of yesterday become two.
  std::string hashes = picture(fixture, false);
  EXPECT_NE(hashes.find("(al massimo 7):\n"
                        "                             #\n"
                        "                             #\n"
                        "                            ##\n"
                        "  " +
                        dots + "##\n"),
            std::string::npos)
      << hashes;
  // A day later, today's column is empty: no row ends in blanks.
  std::string later = picture(read_fixture(two_lessons(), DRILL, "2027-01-03"), true);
  EXPECT_EQ(later.find(" \n"), std::string::npos) << later;
  // Both practice days move one column to the left, and today ends the bottom row with a dot.
  EXPECT_NE(later.find("  " + std::string(CHART_DAYS - 3, '.') + "██.\n"), std::string::npos) << later;
}

TEST(CourseProgress, NoCourseAndADrillAlone) {
  Fixture& none = read_fixture("", "");
  CourseProgress progress{&none.course, &none.lessons, &none.drills, DEFAULT_GOAL_MS};
  // This has to be checked before the next read_fixture, which refills the records that progress
  // points to.
  EXPECT_FALSE(course_started(progress));
  Fixture& drilled = read_fixture("", DRILL);
  std::string text = picture(drilled, true);
  // With no lesson line there is no order to read either, so the first lesson comes from the
  // built-in one, which begins with K and M.
  EXPECT_NE(text.find("Corso: ancora nessuna lezione, la prima con 2 caratteri: KM\n"), std::string::npos) << text;
  // Speeds come from lessons alone; a drill gives none to show.
  EXPECT_EQ(text.find("Velocità"), std::string::npos) << text;
  EXPECT_NE(text.find("Nessun carattere ancora preso per un altro.\n"), std::string::npos) << text;
}

TEST(CourseProgress, TheJsonHoldsItAll) {
  Fixture& fixture = read_fixture(two_lessons(), DRILL);
  // With the goal at 600 ms the 700 of H is over it too, unlike in the picture with the default
  // goal.
  CourseProgress progress{&fixture.course, &fixture.lessons, &fixture.drills, 600};
  static char bytes[1 << 14];
  TextOut out{bytes, sizeof bytes};
  write_course_json(progress, out);
  std::string json(out.text());
  std::string minutes;
  // The days before the two lessons, oldest first, each written with one decimal.
  for (int i = 0; i < CHART_DAYS - 2; ++i) minutes += "0.0,";
  // The whole text is compared, so the order of the fields and the form of the numbers are fixed
  // as well. A character never drilled, such as M, has a null median and is not over the goal.
  EXPECT_EQ(json,
            "{\"lessons\":2,\"lesson\":5,\"damaged_lines\":0,\"drills\":1,\"drill_damaged_lines\":0,"
            "\"learned\":\"KMURE\",\"next\":\"S\",\"character_wpm\":25,\"wpm\":12,\"minutes_per_day\":[" +
                minutes +
                "3.0,7.0],\"goal_ms\":600,\"characters\":["
                "{\"character\":\"K\",\"sent\":30,\"errors\":0,\"drilled\":2,\"drill_wrong\":0,\"median_ms\":450,"
                "\"over_goal\":false},"
                "{\"character\":\"M\",\"sent\":30,\"errors\":2,\"drilled\":0,\"drill_wrong\":0,\"median_ms\":null,"
                "\"over_goal\":false},"
                "{\"character\":\"U\",\"sent\":30,\"errors\":1,\"drilled\":0,\"drill_wrong\":0,\"median_ms\":null,"
                "\"over_goal\":false},"
                "{\"character\":\"R\",\"sent\":30,\"errors\":1,\"drilled\":0,\"drill_wrong\":0,\"median_ms\":null,"
                "\"over_goal\":false},"
                "{\"character\":\"E\",\"sent\":30,\"errors\":10,\"drilled\":1,\"drill_wrong\":1,\"median_ms\":1500,"
                "\"over_goal\":true},"
                "{\"character\":\"H\",\"sent\":0,\"errors\":0,\"drilled\":1,\"drill_wrong\":0,\"median_ms\":700,"
                "\"over_goal\":true}],"
                "\"pairs\":[{\"sent\":\"E\",\"taken_for\":\"I\",\"count\":4},{\"sent\":\"R\",\"taken_for\":\"K\","
                "\"count\":3},{\"sent\":\"M\",\"taken_for\":\"K\",\"count\":2},{\"sent\":\"U\",\"taken_for\":\"R\","
                "\"count\":1}]}");
}

}  // namespace
}  // namespace dorva

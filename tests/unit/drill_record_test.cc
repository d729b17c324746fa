/*
 * Runs drills with times set by hand, writes each as one line and reads lines back into a record
 * of counts, answer times and practice time by day. A record is started with the day its chart
 * ends on, takes bytes in pieces of any size and must be ended before its figures are read. Other
 * tests feed it lines written by hand, to check damaged lines, medians and the limit on kept
 * times.
 */
#include "marking/drill_record.h"

#include <gtest/gtest.h>

#include <string>

#include "marking/course_state.h"

namespace dorva {
namespace {

// A date that can't be read fails the test but does not stop it.
int day(const char* when) {
  int out = 0;
  EXPECT_TRUE(day_of(when, out));
  return out;
}

TEST(DrillRecord, AWrittenDrillReadsBack) {
  static DrillSession session;
  const char32_t set[] = {U'K', U'M'};
  // No character is drawn twice running, so three draws from two characters alternate, and both K
  // and M come up whatever the draw starts with.
  drill_start(session, set, 2, 3, 99);
  // Each character answered at a time of its own; M once wrong first.
  const int waits[] = {420, 380, 610};
  for (std::int64_t i = 0; i < 3; ++i) {
    char32_t sign = drill_next(session);
    std::int64_t at = 1000 * (i + 1);
    drill_sent(session, at);
    // Only M's first sending goes wrong. The second drill_next sends the same character again,
    // which is why sign is still the right key below.
    if (sign == U'M' && session.signs[1].wrong == 0) {
      drill_key(session, U'K', at + 100);
      drill_next(session);
      drill_sent(session, at + 500);
    }
    drill_key(session, sign, at + (session.again ? 700 : waits[i]));
  }
  char bytes[512];
  TextOut out{bytes, sizeof bytes};
  write_drill_line("2027-01-05T09:00:00", 25, session, out);
  std::string line(out.text());
  // The draw decides the rest of the line, so only the date, speed and count are compared.
  ASSERT_EQ(line.substr(0, 25), "2027-01-05T09:00:00\t25\t3\t");
  ASSERT_EQ(line.back(), '\n');

  static DrillRecord record;
  start_drill_record(record, day("2027-01-05T00:00:00"));
  add_drill_bytes(record, line);
  end_drill_record(record);
  EXPECT_EQ(record.drills, 1);
  EXPECT_EQ(record.damaged, 0);
  const DrilledSign* k = drilled_sign(record, U'K');
  const DrilledSign* m = drilled_sign(record, U'M');
  ASSERT_NE(k, nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(k->sent + m->sent, 3);
  EXPECT_EQ(m->wrong, 1);
  EXPECT_EQ(k->wrong, 0);
  // M's answer after its sending again is not timed.
  EXPECT_EQ(k->time_count + m->time_count, 2);
  // The chart's last place is the day given at the start; a drill adds the time from its first
  // heard end to its last key.
  EXPECT_EQ(record.day_ms[CHART_DAYS - 1], session.last_key - session.started);
}

TEST(DrillRecord, TheLineAsWritten) {
  static DrillSession session;
  const char32_t set[] = {U'='};
  drill_start(session, set, 1, 3, 5);
  std::int64_t at = 1000;
  for (int i = 0; i < 3; ++i) {
    drill_next(session);
    drill_sent(session, at);
    if (i == 1) {
      drill_key(session, U'X', at + 50);
      drill_next(session);
      drill_sent(session, at + 400);
    }
    // The first sending ends at 1000 and the last key comes at 3420, which gives the 2420 ms in
    // the line.
    drill_key(session, U'=', at + 420);
    at += 1000;
  }
  char bytes[512];
  TextOut out{bytes, sizeof bytes};
  write_drill_line("2027-01-05T09:00:00", 25, session, out);
  // The second's answer after its sending again is not timed.
  EXPECT_EQ(out.text(), "2027-01-05T09:00:00\t25\t3\t2420\t=:3:1:420,420\n");
}

TEST(DrillRecord, MediansChartDaysAndDamagedLinesSkipped) {
  const std::string text =
      "2027-01-04T09:00:00\t20\t3\t60000\tK:3:1:400,500,900 E:1:0:100\n"
      "2027-01-04T09:00:00\t20\t3\n"                                // too few fields
      "2027-01-04T09:00:00\t20\t3\t1000\tK:1:0:400,500\n"           // more times than right answers
      "2027-01-04T09:00:00\t20\t3\t1000\tK:1:0:400,\n"              // an empty time
      "2027-13-04T09:00:00\t20\t3\t1000\tK:1:0:400\n"               // no date
      "2027-01-05T18:00:00\t20\t2\t120000\tK:2:0:300,350\tlater\n"  // a later dorva's field
      "2026-12-01T18:00:00\t20\t1\t5000\tK:1:0:200\n"               // before the chart's days
      "2027-01-05T19:00:00\t20\t1\t1000\tK:1:0:100";                // the last line without its end
  static DrillRecord record;
  start_drill_record(record, day("2027-01-05T00:00:00"));
  // In pieces of any size, as the file is read.
  for (std::size_t at = 0; at < text.size(); at += 7) add_drill_bytes(record, std::string_view(text).substr(at, 7));
  // The eighth line has no newline, so only this call can tell that it is complete.
  end_drill_record(record);
  EXPECT_EQ(record.drills, 4);
  EXPECT_EQ(record.damaged, 4);
  EXPECT_EQ(record.damaged_line[0], 2);
  EXPECT_EQ(record.damaged_line[3], 5);
  // The two drills of the 5th add up: 120000 + 1000.
  EXPECT_EQ(record.day_ms[CHART_DAYS - 1], 121000);
  EXPECT_EQ(record.day_ms[CHART_DAYS - 2], 60000);
  const DrilledSign* k = drilled_sign(record, U'K');
  ASSERT_NE(k, nullptr);
  // Sent 3 + 2 + 1 + 1 times: the drill from December is outside the chart, but its sendings and
  // times still count.
  EXPECT_EQ(k->sent, 7);
  EXPECT_EQ(k->wrong, 1);
  // 100 200 300 350 400 500 900
  EXPECT_EQ(drilled_median_ms(*k), 350);
  EXPECT_EQ(drilled_median_ms(*drilled_sign(record, U'E')), 100);
  EXPECT_EQ(drilled_sign(record, U'M'), nullptr);
}

// The newest times push out the oldest, so the slow answers no longer weigh on the median once
// enough quick ones follow.
TEST(DrillRecord, OnlyTheLatestTimesMakeTheMedian) {
  std::string text;
  // 200 slow answers, then KEPT_TIMES quick ones.
  for (int i = 0; i < 200; ++i) text += "2027-01-05T09:00:00\t20\t1\t1000\tK:1:0:2000\n";
  for (int i = 0; i < KEPT_TIMES; ++i) text += "2027-01-05T09:00:00\t20\t1\t1000\tK:1:0:300\n";
  static DrillRecord record;
  start_drill_record(record, day("2027-01-05T00:00:00"));
  add_drill_bytes(record, text);
  end_drill_record(record);
  EXPECT_EQ(drilled_median_ms(*drilled_sign(record, U'K')), 300);
}

}  // namespace
}  // namespace dorva

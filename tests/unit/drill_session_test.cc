#include "marking/drill_session.h"

#include <gtest/gtest.h>

namespace dorva {
namespace {

TEST(DrillSessionHeardEnd, TheDeviceQueueAheadOfTheEndIsAddedAndTheSilenceAfterItIsNot) {
  struct Case {
    long queued;
    long after_end;
    std::int64_t heard;
  };
  // At 48000 Hz a sample is 1/48 ms; the clock reads 10000 ms.
  const Case cases[] = {
      {0, 0, 10000},        // no device: the end is now
      {4800, 0, 10100},     // 100 ms still queued before the end
      {9600, 4800, 10100},  // 200 ms queued, the last 100 of them silence after the end
      {2400, 4800, 9950},   // the end was heard 50 ms ago
      {5040, 5040, 10000},  // only the silence is left
  };
  for (const Case& c : cases) {
    EXPECT_EQ(heard_end_ms(10000, c.queued, c.after_end, 48000), c.heard) << c.queued << " " << c.after_end;
  }
}

// A frozen clock: each sending and each key read at times set here.
TEST(DrillSession, TimesRunFromTheHeardEndToTheKeyOfARightFirstAnswer) {
  static DrillSession session;
  const char32_t set[] = {U'K'};
  drill_start(session, set, 1, 3, 7);
  ASSERT_EQ(drill_next(session), U'K');
  // Handed over at 1000 ms with 150 ms of sound still ahead of its end.
  drill_sent(session, heard_end_ms(1000, 7200, 0, 48000));
  EXPECT_EQ(drill_key(session, U'K', 1400), DrillKey::RIGHT);  // 250 ms after the end heard

  ASSERT_EQ(drill_next(session), U'K');
  drill_sent(session, 2000);
  EXPECT_EQ(drill_key(session, U'M', 2300), DrillKey::WRONG);
  // Sent again: the answer after it is right but not timed.
  ASSERT_EQ(drill_next(session), U'K');
  drill_sent(session, 3000);
  EXPECT_EQ(drill_key(session, U'K', 3100), DrillKey::RIGHT);

  ASSERT_EQ(drill_next(session), U'K');
  drill_sent(session, 4000);
  EXPECT_EQ(drill_key(session, U'K', 3990), DrillKey::RIGHT);  // before the end heard: 0
  EXPECT_TRUE(drill_finished(session));

  ASSERT_EQ(session.time_count, 2);
  EXPECT_EQ(session.times[0].ms, 250);
  EXPECT_EQ(session.times[1].ms, 0);
  EXPECT_EQ(session.signs[0].sent, 3);
  EXPECT_EQ(session.signs[0].wrong, 1);
  EXPECT_EQ(session.started, 1150);
  EXPECT_EQ(session.last_key, 3990);
}

TEST(DrillSession, ALongWaitIsKeptAsTheLongestTime) {
  static DrillSession session;
  const char32_t set[] = {U'E'};
  drill_start(session, set, 1, 1, 1);
  drill_next(session);
  drill_sent(session, 0);
  drill_key(session, U'E', std::int64_t{10} * 60 * 1000);
  EXPECT_EQ(session.times[0].ms, MAX_RESPONSE_MS);
}

TEST(DrillSession, DrawsTheWholeSetAndNeverTheSameCharacterTwiceRunning) {
  static DrillSession session;
  const char32_t set[] = {U'K', U'M', U'U', U'R'};
  drill_start(session, set, 4, MAX_DRILL_COUNT, 12345);
  int drawn[4] = {};
  char32_t last = 0;
  for (std::int64_t at = 0; at < 400000; at += 1000) {
    char32_t sign = drill_next(session);
    EXPECT_NE(sign, last);
    last = sign;
    drill_sent(session, at);
    drill_key(session, sign, at + 300);
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(session.signs[i].sign, set[i]);
    drawn[i] = session.signs[i].sent;
    EXPECT_GT(drawn[i], 60) << i;  // about 100 each
  }
  EXPECT_EQ(drawn[0] + drawn[1] + drawn[2] + drawn[3], 400);
}

TEST(DrillSessionMedian, OddAndEvenCountsAndNone) {
  int odd[] = {900, 300, 500};
  EXPECT_EQ(median_ms(odd, 3), 500);
  int even[] = {400, 100, 300, 200};
  EXPECT_EQ(median_ms(even, 4), 250);
  EXPECT_EQ(median_ms(nullptr, 0), -1);
}

}  // namespace
}  // namespace dorva

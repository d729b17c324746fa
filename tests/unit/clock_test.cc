#include "platform/process/clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace dorva {
namespace {

// The stamp the history and the course write, whole and cut to its date
// (the stats' today): the date is the whole stamp's first ten characters.
TEST(ClockLocalTimestamp, TheWholeStampAndTheDateCutFromIt) {
  char before[32];
  char date[11];
  char after[32];
  local_timestamp(before, sizeof before);
  local_timestamp(date, sizeof date);
  local_timestamp(after, sizeof after);
  ASSERT_EQ(std::strlen(before), 19u) << before;
  for (int at : {4, 7}) EXPECT_EQ(before[at], '-') << before;
  EXPECT_EQ(before[10], 'T') << before;
  for (int at : {13, 16}) EXPECT_EQ(before[at], ':') << before;
  ASSERT_EQ(std::strlen(date), 10u) << date;
  // Midnight between the readings leaves either day.
  std::string_view day(date);
  EXPECT_TRUE(day == std::string_view(before, 10) || day == std::string_view(after, 10)) << date;
}

}  // namespace
}  // namespace dorva

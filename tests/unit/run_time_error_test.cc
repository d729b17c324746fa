/*
 * Checks the message text of run-time error codes and the location string of each error site,
 * looping up to ErrorSite::COUNT so that a site added before it is covered too.
 */
#include "services/run_time_error.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace dorva {
namespace {

TEST(RunTimeError, MessagesOfTheCodesTheProgramReaches) {
  EXPECT_EQ(error_message(ERROR_OVERFLOW), "Overflow");
  EXPECT_EQ(error_message(ERROR_DIVISION_BY_ZERO), "Divisione per zero");
  EXPECT_EQ(error_message(ERROR_INPUT_PAST_END), "Input oltre la fine del file");
  // \x85 is "à" in code page 437; the blank after it also ends the hex escape.
  EXPECT_EQ(error_message(ERROR_FILE_ALREADY_OPEN), "File gi\x85 aperto");
  EXPECT_EQ(error_message(ERROR_DISK_FULL), "Disco pieno");
}

TEST(RunTimeError, CodesWithoutATextShareOneMessage) {
  for (int code : {1, 5, 7, 63, 200, 255}) {
    EXPECT_EQ(error_message(code), "Errore non visualizzabile") << code;
  }
}

TEST(RunTimeError, EachSiteHasItsOwnWellFormedLocation) {
  std::set<std::string> seen;
  for (int i = 0; i < static_cast<int>(ErrorSite::COUNT); ++i) {
    Text location = error_location(static_cast<ErrorSite>(i));
    // A wrong length ends the test here, before the loop indexes nine characters.
    ASSERT_EQ(location.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k) {
      char c = location[k];
      if (k == 4) {
        EXPECT_EQ(c, ':');
      } else {
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << location;
      }
    }
    seen.insert(std::string(location));
  }
  // The set drops duplicates, so two sites sharing a location would leave it short.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(ErrorSite::COUNT));
}

}  // namespace
}  // namespace dorva

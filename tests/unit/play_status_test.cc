/*
 * Checks the one-line progress display of a playing text, character by character. status_at builds
 * a state from seconds, and line_of formats it into a string. The width shown by one line is
 * handed to the next call, which uses it to blank out leftovers, so the width test must keep one
 * variable through its calls in order.
 */
#include "commands/play_status.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

constexpr unsigned RATE = 48000;

// Times are given in seconds and turned into samples at RATE, as the formatter expects: 12 s
// become 576000.
PlayStatus status_at(double seconds_done, double seconds_total, std::uint32_t groups_done, std::uint32_t groups_total) {
  PlayProgress progress{static_cast<std::uint64_t>(seconds_done * RATE),
                        static_cast<std::uint64_t>(seconds_total * RATE), groups_done, groups_total};
  // Both speeds are 20, so no separate spacing speed is shown. The last two values mean not paused
  // and with keys; the cases change these fields afterwards.
  return PlayStatus{progress, RATE, 20.0, 20.0, false, true};
}

std::string line_of(const PlayStatus& status, int columns, std::size_t& shown_width) {
  char out[512];
  std::size_t length = format_play_status(status, columns, shown_width, out, sizeof out);
  return std::string(out, length);
}

// Starts with a shown width of 0, so there is no earlier line to cover and no blanks are added.
std::string line_of(const PlayStatus& status, int columns = 80) {
  std::size_t shown = 0;
  return line_of(status, columns, shown);
}

TEST(PlayStatus, ShowsTimeGroupsSpeedAndKeys) {
  struct Case {
    const char* name;
    PlayStatus status;
    const char* line;
  };
  PlayStatus farnsworth = status_at(12.4, 117.9, 3, 48);
  farnsworth.effective_wpm = 12.0;
  PlayStatus paused = status_at(12.4, 117.9, 3, 48);
  paused.paused = true;
  PlayStatus piped = status_at(0, 1, 0, 1);
  piped.keys = false;
  PlayStatus overrun = status_at(130, 120, 48, 48);  // more handed out than the total: no negative time left
  PlayStatus band = status_at(12.4, 117.9, 3, 48);
  band.band = "SNR 10 dB in 500 Hz, QRM 2";  // cut at the width, after the keys
  // Part seconds are dropped: 117.9 less 12.4 leaves 105.5 s, shown as 1:45. Hours appear only
  // when reached, so 3597 s left is 59:57. In the overrun the elapsed time also stops at the
  // total, 2:00 and not 2:10. The band text is cut so that the line holds 79 characters of the 80
  // columns.
  const Case cases[] = {
      {"plain", status_at(12.4, 117.9, 3, 48), "\r0:12 elapsed, 1:45 left  groups 3/48  20 wpm  Space pause, q stop"},
      {"farnsworth", farnsworth, "\r0:12 elapsed, 1:45 left  groups 3/48  20 wpm, spaced as 12  Space pause, q stop"},
      {"paused", paused, "\r0:12 elapsed, 1:45 left  groups 3/48  20 wpm  paused: Space goes on, q stops"},
      {"hours", status_at(3725, 7322, 900, 1800),
       "\r1:02:05 elapsed, 59:57 left  groups 900/1800  20 wpm  Space pause, q stop"},
      {"no keys", piped, "\r0:00 elapsed, 0:01 left  groups 0/1  20 wpm"},
      {"band", band, "\r0:12 elapsed, 1:45 left  groups 3/48  20 wpm  Space pause, q stop  SNR 10 dB in"},
      {"overrun", overrun, "\r2:00 elapsed, 0:00 left  groups 48/48  20 wpm  Space pause, q stop"},
  };
  for (const Case& c : cases) EXPECT_EQ(line_of(c.status), c.line) << c.name;
}

// The text never reaches the last column (the terminal would wrap), and a
// shorter line blanks out what the longer one before it left.
TEST(PlayStatus, FitsTheWidthAndCoversTheLineBefore) {
  std::size_t shown = 0;
  PlayStatus status = status_at(12, 120, 3, 48);
  // The carriage return takes no column, so 19 characters follow it and the cut falls just before
  // "left".
  EXPECT_EQ(line_of(status, 20, shown), "\r0:12 elapsed, 1:48 ");
  EXPECT_EQ(shown, 19u);
  std::string wide = line_of(status, 80, shown);
  EXPECT_EQ(shown, wide.size() - 1);
  status.paused = true;
  std::string longer = line_of(status, 80, shown);
  status.paused = false;
  std::string after = line_of(status, 80, shown);
  // The paused line has 76 characters and this one 65, so 11 blanks cover the rest. They are not
  // counted in the width shown, or the next line would be padded for nothing.
  EXPECT_EQ(after, wide + std::string(longer.size() - wide.size(), ' '));
  EXPECT_EQ(shown, wide.size() - 1);
}

TEST(PlayStatus, RefusesTooSmallABuffer) {
  std::size_t shown = 0;
  char out[10];
  // Ten bytes can't hold even the elapsed time with its word. The result is 0 and not a cut line,
  // and the shown width stays 0.
  EXPECT_EQ(format_play_status(status_at(1, 2, 0, 1), 80, shown, out, sizeof out), 0u);
  EXPECT_EQ(shown, 0u);
}

}  // namespace
}  // namespace dorva

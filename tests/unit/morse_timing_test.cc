#include "morse/morse_timing.h"

#include <gtest/gtest.h>

namespace dorva {
namespace {

struct TimingCase {
  unsigned rate, wpm, effective;
  std::uint32_t dot, sign_gap, word_gap;
};

// The lengths in samples: without Farnsworth spacing the gaps are 3 and 7
// dots exactly; with it, 3/19 and 7/19 of ta = (60c - 37.2s)/(cs) seconds,
// each rounded on its own.
TEST(MorseTiming, ElementAndSpaceLengthsInSamples) {
  const TimingCase cases[] = {
      {48000, 20, 20, 2880, 8640, 20160},  // 60 ms dots
      {48000, 15, 15, 3840, 11520, 26880}, {48000, 30, 30, 1920, 5760, 13440},
      {48000, 13, 13, 4431, 13293, 31017},  // 4430.77 rounds up
      {48000, 60, 60, 960, 2880, 6720},    {22050, 20, 20, 1323, 3969, 9261},
      {48000, 20, 10, 2880, 31377, 73213},  // ta = 4.14 s
      {48000, 18, 5, 3200, 75284, 175663}, {8000, 25, 20, 384, 1910, 4456},
  };
  for (const TimingCase& c : cases) {
    MorseTiming timing = morse_timing(c.rate, c.wpm, c.effective);
    SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.wpm << "/" << c.effective);
    EXPECT_EQ(timing.dot, c.dot);
    EXPECT_EQ(timing.dash, 3 * c.dot);
    EXPECT_EQ(timing.sign_gap, c.sign_gap);
    EXPECT_EQ(timing.word_gap, c.word_gap);
    EXPECT_EQ(timing.lead_in, c.rate);
  }
}

// The word PARIS and its word space are 50 dots at any speed.
TEST(MorseTiming, ParisIsFiftyDots) {
  for (unsigned wpm : {5u, 12u, 20u, 40u, 60u}) {
    MorseTiming timing = morse_timing(48000, wpm, wpm);
    std::uint64_t paris = sign_samples(timing, ".--.", false) + sign_samples(timing, ".-", false) +
                          sign_samples(timing, ".-.", false) + sign_samples(timing, "..", false) +
                          sign_samples(timing, "...", true);
    EXPECT_EQ(paris, 50u * timing.dot) << wpm;
  }
}

// A heavier or lighter dash takes its time from the spaces between signs
// and words: PARIS stays 50 dots, give or take the rounding.
TEST(MorseTiming, AWeightedDashKeepsParisAtFiftyDots) {
  for (unsigned weight : {25u, 33u, 45u}) {
    for (unsigned wpm : {12u, 20u, 40u}) {
      MorseTiming timing = morse_timing(48000, wpm, wpm);
      weigh_timing(timing, weight);
      EXPECT_EQ(timing.dash, (timing.dot * weight + 5) / 10) << weight << " " << wpm;
      std::uint64_t paris = sign_samples(timing, ".--.", false) + sign_samples(timing, ".-", false) +
                            sign_samples(timing, ".-.", false) + sign_samples(timing, "..", false) +
                            sign_samples(timing, "...", true);
      EXPECT_NEAR(static_cast<double>(paris), 50.0 * timing.dot, 6) << weight << " " << wpm;
    }
  }
}

TEST(MorseTiming, EdgesAreFiveMillisecondsAndNeverLongerThanHalfADot) {
  EXPECT_EQ(morse_timing(48000, 20, 20).edge, 240u);
  EXPECT_EQ(morse_timing(22050, 20, 20).edge, 110u);  // 110.25
  EXPECT_EQ(morse_timing(48000, 60, 60).edge, 240u);
  EXPECT_LE(2 * morse_timing(8000, 60, 60).edge, morse_timing(8000, 60, 60).dot);
}

}  // namespace
}  // namespace dorva

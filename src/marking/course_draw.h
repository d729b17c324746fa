// The groups of a course's lesson, drawn from the characters learned so far:
// the newest one often until it is learned, the others as often as their
// recent errors ask, a character the learner takes for another sent beside
// it, and one not heard for some days brought back.
#pragma once

#include <cstdint>

#include "marking/course_gate.h"
#include "marking/text_out.h"
#include "services/seeded_random.h"

namespace dorva {

struct DrawRules {
  int group_size = 5;
  int newest_percent = 33;  // the newest character's share of the draws
  int error_weight = 8;     // a character wrong every time weighs 1 + this much
  int pair_percent = 50;    // how often a confused character's partner follows it
  int away_days = 3;        // a character not heard for this many days ...
  int away_weight = 4;      // ... weighs this many times as much
};

struct DrawSign {
  char32_t sign;
  Evidence recent;   // its recent errors
  int days_unheard;  // days since a lesson last sent it; 0 for today
};

// A pair the learner confuses: `sent` copied as `taken_for`, `count` times.
struct DrawPair {
  char32_t sent;
  char32_t taken_for;
  int count;
};

struct DrawInput {
  const DrawSign* signs;  // the characters learned so far
  int sign_count;
  int newest;  // the index of the newest character while it is being learned, else -1
  const DrawPair* pairs;
  int pair_count;
};

// A number in [0, span), span > 0: the lessons take the seeded generator's
// draws modulo the span, so that a seed keeps the lesson it has always made.
std::uint32_t draw_below(SeededRandom& random, std::uint32_t span);

// Writes `groups` groups apart by one space, as UTF-8. Nothing is written
// when there is no character to draw.
void draw_lesson(const DrawInput& input, const DrawRules& rules, SeededRandom& random, int groups, TextOut& out);

}  // namespace dorva

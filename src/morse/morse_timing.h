// The lengths of the Morse elements and spaces in samples. A dot is 1.2/wpm
// seconds (the word PARIS is 50 dots); a dash is three dots, the gap inside a
// sign one. Without Farnsworth spacing the gap between signs is three dots and
// between words seven. With an effective speed s below the character speed c,
// the signs keep their speed and the spaces stretch: ta = (60c - 37.2s)/(cs)
// seconds, the gap between signs 3ta/19 and between words 7ta/19.
// Every length is rounded to the nearest sample (a half up) by integer
// arithmetic, so the same options give the same lengths on every system.
#pragma once

#include <cstdint>

namespace dorva {

struct MorseTiming {
  std::uint32_t dot;       // a dot, and the gap between the elements of a sign
  std::uint32_t dash;      // three dots
  std::uint32_t sign_gap;  // between the signs of a word
  std::uint32_t word_gap;  // after the last sign of a word
  std::uint32_t edge;      // the rise and the fall of each element
  std::uint32_t lead_in;   // silence before the first sign
};

// The edges take 5 ms and the lead-in a second.
constexpr unsigned EDGE_MILLISECONDS = 5;

// Requires 1 <= effective_wpm <= wpm and wpm >= 1, rate >= 1000.
MorseTiming morse_timing(unsigned sample_rate, unsigned wpm, unsigned effective_wpm);

// A dash of `weight_tenths` tenths of a dot instead of three dots, the gaps
// between signs and words shortened or stretched by as much as the dashes
// of PARIS grow or shrink, so that the word keeps its 50 dots.
void weigh_timing(MorseTiming& timing, unsigned weight_tenths);

// The samples of one sign: each element and the gap after it, the last
// followed by the sign gap or, when the word ends there, the word gap.
std::uint64_t sign_samples(const MorseTiming& timing, const char* code, bool word_ends);

}  // namespace dorva

#include "morse/morse_timing.h"

namespace dorva {
namespace {

// numerator / denominator to the nearest whole number, a half up.
std::uint32_t rounded(std::uint64_t numerator, std::uint64_t denominator) {
  return static_cast<std::uint32_t>((numerator + denominator / 2) / denominator);
}

}  // namespace

MorseTiming morse_timing(unsigned sample_rate, unsigned wpm, unsigned effective_wpm) {
  MorseTiming timing{};
  std::uint64_t rate = sample_rate;
  // 1.2 / wpm seconds.
  timing.dot = rounded(rate * 12, 10ull * wpm);
  timing.dash = 3 * timing.dot;
  if (effective_wpm >= wpm) {
    timing.sign_gap = 3 * timing.dot;
    timing.word_gap = 7 * timing.dot;
  } else {
    // ta * rate = rate * (600c - 372s) / (10cs); the gaps are 3/19 and 7/19 of it.
    std::uint64_t c = wpm;
    std::uint64_t s = effective_wpm;
    std::uint64_t stretch = rate * (600 * c - 372 * s);
    timing.sign_gap = rounded(3 * stretch, 190 * c * s);
    timing.word_gap = rounded(7 * stretch, 190 * c * s);
  }
  timing.edge = rounded(rate * EDGE_MILLISECONDS, 1000);
  // An element is never shorter than its two edges.
  if (2 * timing.edge > timing.dot) timing.edge = timing.dot / 2;
  timing.lead_in = sample_rate;
  return timing;
}

void weigh_timing(MorseTiming& timing, unsigned weight_tenths) {
  if (weight_tenths == 30) return;
  timing.dash = rounded(std::uint64_t{timing.dot} * weight_tenths, 10);
  // PARIS's four dashes change by 4 (w - 3) dots, taken from its 19 dots of
  // gaps between signs and words: the gaps scale by (310 - 4w) / 190, w in tenths.
  std::uint64_t scale = 310 - 4 * std::uint64_t{weight_tenths};
  timing.sign_gap = rounded(timing.sign_gap * scale, 190);
  timing.word_gap = rounded(timing.word_gap * scale, 190);
}

std::uint64_t sign_samples(const MorseTiming& timing, const char* code, bool word_ends) {
  std::uint64_t samples = 0;
  for (const char* element = code; *element != '\0'; ++element) {
    samples += *element == '-' ? timing.dash : timing.dot;
    samples += element[1] != '\0' ? timing.dot : (word_ends ? timing.word_gap : timing.sign_gap);
  }
  return samples;
}

}  // namespace dorva

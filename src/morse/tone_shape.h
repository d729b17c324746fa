// The tone and the shape of its edges as integer tables. They are made with
// plain arithmetic (a polynomial, no sin or cos of the C library, whose last
// bit differs between systems), so that a WAV file is the same byte for byte
// wherever dorva runs.
#pragma once

#include <cstdint>

namespace dorva {

// Rates and edges the tables have room for.
constexpr unsigned MAX_SAMPLE_RATE = 96000;
constexpr unsigned MAX_EDGE = MAX_SAMPLE_RATE / 200;

// Fixed point of the tables: 1.0 is 1 << SHAPE_BITS.
constexpr int SHAPE_BITS = 20;
constexpr std::int64_t SHAPE_ONE = std::int64_t{1} << SHAPE_BITS;

struct ToneShape {
  std::int32_t sine[MAX_SAMPLE_RATE];  // one period: sin(2 pi k / period)
  std::uint32_t period;                // samples of one period of the tone
  std::uint32_t step;                  // how far the tone moves in the table per sample
  std::int32_t edge[MAX_EDGE + 1];     // the rise: (1 - cos(pi n / edge_length)) / 2
  std::uint32_t edge_length;           // samples of a rise (and of a fall)
  std::int32_t amplitude;              // the peak, in 16-bit sample units
};

// sin(2 pi numerator / denominator), from a polynomial; denominator > 0.
double sine_of_fraction(std::uint64_t numerator, std::uint64_t denominator);

// Fills the tables for a tone of `tone_hz` Hz at `sample_rate` Hz
// (tone_hz < sample_rate / 2, sample_rate <= MAX_SAMPLE_RATE), edges of
// `edge_length` samples (<= MAX_EDGE) and a peak `volume_db` dB below full
// scale.
void make_tone_shape(ToneShape& shape, unsigned sample_rate, unsigned tone_hz, unsigned edge_length,
                     unsigned volume_db);

// The sample at table position `phase` with the envelope `level`
// (0 to SHAPE_ONE).
inline std::int16_t tone_sample(const ToneShape& shape, std::uint32_t phase, std::int64_t level) {
  std::int64_t product = std::int64_t{shape.amplitude} * shape.sine[phase] * level;
  return static_cast<std::int16_t>((product + (std::int64_t{1} << (2 * SHAPE_BITS - 1))) >> (2 * SHAPE_BITS));
}

}  // namespace dorva

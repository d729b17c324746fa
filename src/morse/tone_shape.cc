#include "morse/tone_shape.h"

namespace dorva {
namespace {

constexpr double HALF_PI = 1.5707963267948966;

// sin(pi/2 * x) for x in [0, 0.5] and cos(pi/2 * x) likewise, by their Taylor
// series: the angle is at most pi/4, where the error is below 1e-11.
double small_sine(double x) {
  double a = HALF_PI * x;
  double a2 = a * a;
  return a * (1 - a2 / 6 * (1 - a2 / 20 * (1 - a2 / 42 * (1 - a2 / 72 * (1 - a2 / 110)))));
}

double small_cosine(double x) {
  double a = HALF_PI * x;
  double a2 = a * a;
  return 1 - a2 / 2 * (1 - a2 / 12 * (1 - a2 / 30 * (1 - a2 / 56 * (1 - a2 / 90 * (1 - a2 / 132)))));
}

// sin(pi/2 * r/d) for 0 <= r <= d.
double quarter_sine(std::uint64_t r, std::uint64_t d) {
  if (2 * r <= d) return small_sine(static_cast<double>(r) / static_cast<double>(d));
  return small_cosine(static_cast<double>(d - r) / static_cast<double>(d));
}

std::int32_t fixed(double value) {
  double scaled = value * static_cast<double>(SHAPE_ONE);
  return static_cast<std::int32_t>(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
}

std::uint32_t common_divisor(std::uint32_t a, std::uint32_t b) {
  while (b != 0) {
    std::uint32_t rest = a % b;
    a = b;
    b = rest;
  }
  return a;
}

}  // namespace

double sine_of_fraction(std::uint64_t numerator, std::uint64_t denominator) {
  std::uint64_t quarters = (4 * numerator) % (4 * denominator);
  std::uint64_t quadrant = quarters / denominator;
  std::uint64_t rest = quarters % denominator;
  switch (quadrant) {
    case 0: return quarter_sine(rest, denominator);
    case 1: return quarter_sine(denominator - rest, denominator);
    case 2: return -quarter_sine(rest, denominator);
    default: return -quarter_sine(denominator - rest, denominator);
  }
}

void make_tone_shape(ToneShape& shape, unsigned sample_rate, unsigned tone_hz, unsigned edge_length,
                     unsigned volume_db) {
  std::uint32_t divisor = common_divisor(sample_rate, tone_hz);
  shape.period = sample_rate / divisor;
  shape.step = tone_hz / divisor;
  for (std::uint32_t k = 0; k < shape.period; ++k) shape.sine[k] = fixed(sine_of_fraction(k, shape.period));
  shape.edge_length = edge_length;
  for (unsigned n = 0; n <= edge_length; ++n) {
    // (1 - cos(pi n / E)) / 2 = sin^2(pi/2 * n / E)
    double s = edge_length == 0 ? 1.0 : quarter_sine(n, edge_length);
    shape.edge[n] = fixed(s * s);
  }
  // 10^(-1/20) once per dB.
  double gain = 1.0;
  for (unsigned db = 0; db < volume_db; ++db) gain *= 0.89125093813374556;
  // The gain is positive, so adding a half and truncating rounds to nearest.
  // NOLINTNEXTLINE(bugprone-incorrect-roundings)
  shape.amplitude = static_cast<std::int32_t>(32767 * gain + 0.5);
}

}  // namespace dorva

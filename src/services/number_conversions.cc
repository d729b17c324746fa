#include "services/number_conversions.h"

#include <cmath>

namespace dorva {

double to_real(std::int16_t value) { return static_cast<double>(value); }

double floor_real(double x) { return std::floor(x); }

Int16Result to_int16(double x) {
  // Rejecting far values first keeps the casts below defined; NaN fails here.
  if (!(x > -32769.0 && x < 32768.0)) return {0, ERROR_OVERFLOW};
  double whole = std::floor(x);
  double fraction = x - whole;  // exact for doubles of this size
  auto rounded = static_cast<std::int32_t>(whole);
  // Done by hand rather than with nearbyint, which follows the current
  // floating-point rounding mode.
  if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0)) ++rounded;
  if (rounded < -32768 || rounded > 32767) return {0, ERROR_OVERFLOW};
  return {static_cast<std::int16_t>(rounded), ERROR_NONE};
}

bool reals_equal(double a, double b) { return a == b; }

RealResult divide_reals(double a, double b) {
  if (b == 0.0) return {0.0, a == 0.0 ? ERROR_OVERFLOW : ERROR_DIVISION_BY_ZERO};
  return {a / b, ERROR_NONE};
}

}  // namespace dorva

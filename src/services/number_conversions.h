// Conversions between signed 16-bit integers and reals, with the rounding and
// range rules that the group generators rely on. Reals are held as doubles, so
// sums and products of singles stay exact.
#pragma once

#include <cstdint>

#include "services/run_time_error.h"

namespace dorva {

struct Int16Result {
  std::int16_t value;  // 0 when error is set
  ErrorCode error;     // ERROR_NONE or ERROR_OVERFLOW
};

struct RealResult {
  double value;     // 0 when error is set
  ErrorCode error;  // ERROR_NONE, ERROR_OVERFLOW or ERROR_DIVISION_BY_ZERO
};

// The integer as a real of the same value; exact.
double to_real(std::int16_t value);

// The greatest whole number not above x; no range limit.
double floor_real(double x);

// x rounded to the nearest whole number, halves to the even neighbour;
// overflow when that lies outside -32768 to 32767 (NaN overflows too).
Int16Result to_int16(double x);

// Exact comparison.
bool reals_equal(double a, double b);

// a / b rounded to nearest; a nonzero a over zero is a division by zero,
// zero over zero an overflow.
RealResult divide_reals(double a, double b);

}  // namespace dorva

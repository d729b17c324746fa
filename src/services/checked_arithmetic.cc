/*
 * Each wrapper calls a service that returns a value with an error code, and passes any code other
 * than ERROR_NONE to report_run_time_error with its site.
 */
#include "services/checked_arithmetic.h"

#include "services/number_conversions.h"
#include "services/program_end.h"
#include "services/random_source.h"
#include "services/run.h"

namespace dorva {

// Passing run.random selects the overload returning Int16Result, so this is no recursion; a failed
// draw is reported under the conversion's site, TO_INT16.
std::int16_t draw_int(Run& run, float span, float first) {
  Int16Result drawn = draw_int(run.random, span, first);
  if (drawn.error != ERROR_NONE) report_run_time_error(run, drawn.error, ErrorSite::TO_INT16);
  return drawn.value;
}

std::int16_t to_int16(Run& run, double value) {
  Int16Result converted = to_int16(value);
  if (converted.error != ERROR_NONE) report_run_time_error(run, converted.error, ErrorSite::TO_INT16);
  return converted.value;
}

double divide(Run& run, double dividend, double divisor) {
  RealResult quotient = divide_reals(dividend, divisor);
  if (quotient.error != ERROR_NONE) report_run_time_error(run, quotient.error, ErrorSite::DIVISION);
  return quotient.value;
}

// Needs run.clock to point to a clock already, since it is dereferenced here.
void reseed_from_clock(Run& run) { reseed_from_clock(run.random, *run.clock); }

}  // namespace dorva

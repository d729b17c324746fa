// The random draws and real arithmetic as the modes use them: a result, or the
// run-time error report and the end of the program.
#pragma once

#include <cstdint>

namespace dorva {

struct Run;

std::int16_t draw_int(Run& run, float span, float first);
std::int16_t to_int16(Run& run, double value);
double divide(Run& run, double dividend, double divisor);
void reseed_from_clock(Run& run);

}  // namespace dorva

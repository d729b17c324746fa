// Random groups: 2 to 9 characters from the letters, digits and common signs.
#pragma once

#include <cstdint>

#include "generation/practice_summary.h"

namespace dorva {

struct Run;

// Asks the mode's questions and writes its file; returns what the summary shows.
PracticeSummary run_random_mode(Run& run);

// Whether a drawn code between ! and Z is left out and drawn again.
bool is_excluded(std::int16_t code);

}  // namespace dorva

// Random groups: 2 to 9 characters from the letters, digits and common signs.
#pragma once

#include "generation/practice_summary.h"

namespace dorva {

struct Run;

// Asks the mode's questions and writes its file; returns what the summary shows.
PracticeSummary run_random_mode(Run& run);

}  // namespace dorva

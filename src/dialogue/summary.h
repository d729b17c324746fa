// The closing summary screens, one for each mode; showing one ends the program.
#pragma once

#include "generation/practice_summary.h"

namespace dorva {

struct Run;

// Clears the screen, shows the summary of the mode that ran, and ends the program.
[[noreturn]] void show_summary(Run& run, const PracticeSummary& summary);

}  // namespace dorva

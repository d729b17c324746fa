// The closing summary screens, one for each mode; the run ends after one.
#pragma once

#include "generation/practice_summary.h"

namespace dorva {

struct Console;
struct Run;

// Clears the screen and shows the summary of the mode that ran.
void print_summary(Console& console, const PracticeSummary& summary);

// print_summary, then the normal end of the program.
[[noreturn]] void end_with_summary(Run& run, const PracticeSummary& summary);

}  // namespace dorva

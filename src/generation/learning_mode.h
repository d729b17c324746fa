// Learning: five-character groups drawn from a set the operator types.
#pragma once

#include "generation/practice_summary.h"

namespace dorva {

struct Run;

// Asks the mode's questions and writes its file; returns what the summary shows.
PracticeSummary run_learning_mode(Run& run);

}  // namespace dorva

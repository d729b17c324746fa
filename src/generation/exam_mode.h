// The final exam: five-letter groups with digit groups at random slots.
#pragma once

#include "generation/practice_summary.h"

namespace dorva {

struct Run;

// Asks the mode's questions and writes its file; returns what the summary shows.
PracticeSummary run_exam_mode(Run& run);

}  // namespace dorva

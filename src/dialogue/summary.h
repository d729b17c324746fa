// The closing summary screens, one for each mode; showing one ends the program.
#pragma once

#include <cstdint>

#include "services/text.h"

namespace dorva {

struct Run;

enum class SummaryKind { EXAM, LEARNING, RANDOM };

// `digit_groups` is read for EXAM only, `working_set` for LEARNING only.
[[noreturn]] void show_summary(Run& run, SummaryKind kind, Text file_name, std::int16_t digit_groups,
                               Text working_set);

}  // namespace dorva

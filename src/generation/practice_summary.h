// What a mode reports when its file is written: the summary screen to show
// and the figures it shows.
#pragma once

#include <cstdint>

#include "services/text.h"

namespace dorva {

enum class SummaryKind { EXAM, LEARNING, RANDOM };

struct PracticeSummary {
  SummaryKind kind;
  Answer file_name;           // the name as the operator gave it (or the default)
  std::int16_t digit_groups;  // EXAM: the number asked for (after the default)
  Answer working_set;         // LEARNING: the characters drawn from, upper-cased
};

}  // namespace dorva

// Reads a typed answer as a signed 16-bit integer: a decimal number (rounded,
// halves to even) or an &H / &O / & pattern, with an optional type mark.
#pragma once

#include <cstdint>

#include "services/text.h"

namespace dorva {

enum class NumberRuleStatus {
  OK,
  RETRY,          // unreadable: "Ricominciare da capo" only
  OVERFLOW,       // outside -32768 to 32767: "Overflow" first
  TYPE_MISMATCH,  // "%" after a value that is not a whole 16-bit number
};

struct NumberRuleResult {
  NumberRuleStatus status;
  std::int16_t value;  // 0 unless status is OK
};

NumberRuleResult read_number_rule(Text answer);

}  // namespace dorva

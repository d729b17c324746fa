#include "commands/option_number.h"

namespace dorva {

bool read_option_number(const char* text, unsigned low, unsigned high, unsigned& value) {
  if (*text == '\0') return false;
  unsigned long long number = 0;
  for (const char* digit = text; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return false;
    // Past `high` the value is out of range whatever follows; stop growing.
    if (number <= high) number = number * 10 + static_cast<unsigned>(*digit - '0');
  }
  if (number < low || number > high) return false;
  value = static_cast<unsigned>(number);
  return true;
}

}  // namespace dorva

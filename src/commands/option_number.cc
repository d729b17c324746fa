#include "commands/option_number.h"

namespace dorva {

bool read_option_number(const char* text, unsigned low, unsigned high, unsigned& value) {
  if (*text == '\0') return false;
  unsigned number = 0;
  for (const char* digit = text; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return false;
    // Past 999999 every value is out of range anyway; stop growing.
    if (number <= 999999) number = number * 10 + static_cast<unsigned>(*digit - '0');
  }
  if (number < low || number > high) return false;
  value = number;
  return true;
}

}  // namespace dorva

// The number of a command's option: decimal digits only, within a range.
// play, check and copy read their numbers alike.
#pragma once

namespace dorva {

// True when `text` is all digits (at least one) and its value is within
// [low, high]; `value` is then set. Digits past any high value stop counting,
// so a long run of them cannot overflow.
bool read_option_number(const char* text, unsigned low, unsigned high, unsigned& value);

}  // namespace dorva

// The texts of the dialogue: byte strings of code page 437, and the answer,
// which holds at most MAX_ANSWER_LENGTH bytes.
#pragma once

#include "platform/text/fixed_text.h"

namespace dorva {

inline constexpr int MAX_ANSWER_LENGTH = 255;

using Answer = FixedText<MAX_ANSWER_LENGTH>;

}  // namespace dorva

// Reads a typed answer as a text: an optionally quoted value, alone on the
// answer apart from blanks.
#pragma once

#include "services/text.h"

namespace dorva {

struct TextRuleResult {
  bool ok;     // false: the answer cannot be read and is asked again
  Text value;  // a view into the answer; empty when !ok
};

TextRuleResult read_text_rule(Text answer);

}  // namespace dorva

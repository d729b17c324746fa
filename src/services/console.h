// The console: printed items, the placement rule, answers and their rules.
#pragma once

#include <cstdint>

#include "services/text.h"

namespace dorva {

struct Run;

struct Console {
  int placeholder = 0;  // being built
};

// Writes bytes straight to standard output (the screen unless redirected),
// without the placement rule; a CR LF pair is one line break on the screen.
void console_write_raw(Run& run, Text bytes);

}  // namespace dorva

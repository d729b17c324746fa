// Random groups: 2 to 9 characters from the letters, digits and common signs.
#pragma once

namespace dorva {

struct Run;

[[noreturn]] void run_random_mode(Run& run);

}  // namespace dorva

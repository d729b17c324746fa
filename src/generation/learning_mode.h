// Learning: five-character groups drawn from a set the operator types.
#pragma once

namespace dorva {

struct Run;

[[noreturn]] void run_learning_mode(Run& run);

}  // namespace dorva

// The final exam: five-letter groups with digit groups at random slots.
#pragma once

namespace dorva {

struct Run;

[[noreturn]] void run_exam_mode(Run& run);

}  // namespace dorva

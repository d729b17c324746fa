// The program's entry: banner, mode menu and the dispatch to the chosen mode.
#pragma once

namespace dorva {

struct Run;

[[noreturn]] void run_program(Run& run);
void show_banner(Run& run);

}  // namespace dorva

// The program's entry: banner, mode menu and the dispatch to the chosen mode.
#pragma once

namespace dorva {

struct Console;
struct Run;

// The whole dialogue, to its end: the run never returns from it.
[[noreturn]] void run_program(Run& run);

// The banner's framed rows and the line of the groups' total.
void show_banner(Console& console);

}  // namespace dorva

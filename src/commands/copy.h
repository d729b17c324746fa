// dorva copy [--wpm N] [--farnsworth N] [--tone HZ] [--max-errors N]
//            [--sheet OUT] [--no-history] FILE
// takes an operator's copy of FILE as it is typed and marks it as `dorva
// check` does. At a terminal the copy is typed on a full screen; with
// standard input piped the sound plays to its end and the copy is read from
// standard input as it would be typed. Status 0 passed, 1 not, 2 trouble,
// 130 the break key (no mark, no history).
#pragma once

namespace dorva {

// `argv[0]` is "copy".
int copy_command(int argc, const char* const* argv);

}  // namespace dorva

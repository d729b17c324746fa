// dorva check [--max-errors N] [--json] [--sheet OUT] [--no-history] FILE COPY
// marks an operator's copy against a practice file. Status 0 when the copy
// passes, 1 when it does not, 2 for trouble (a bad argument, a text that
// cannot be read, an output that cannot be written), with its line on
// standard error.
#pragma once

namespace dorva {

// `argv[0]` is "check".
int check_command(int argc, const char* const* argv);

}  // namespace dorva

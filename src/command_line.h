// dorva's arguments: --help, -h and --version. They are answered before
// anything else runs, so they change no terminal setting, open no file and
// start no dialogue.
#pragma once

#include <optional>

namespace dorva {

// Empty when there is no argument: the dialogue runs. Otherwise the exit
// status, after the usage or the version on standard output (0), or a line
// on standard error naming a wrong argument (2). When standard output
// cannot be written the status is 57, as it is after a dialogue.
std::optional<int> answer_arguments(int argc, const char* const* argv);

}  // namespace dorva

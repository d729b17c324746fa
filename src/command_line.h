// dorva's arguments: --help, -h and --version, answered before anything else
// runs, so they change no terminal setting, open no file and start no
// dialogue; and --desktop, which the desktop's menu entry passes.
#pragma once

#include <optional>

#include "platform/text/fixed_text.h"

namespace dorva {

// The status of a start from the desktop's menu whose practice folder cannot
// be made or entered: the code of a missing directory.
inline constexpr int STATUS_NO_PRACTICE_FOLDER = 76;

// How the dialogue is to run, from its arguments.
struct DialogueStart {
  // --desktop: started from the desktop's menu, in a window that closes with
  // dorva: the practice folder is the current directory, and a key ends the
  // summary.
  bool from_desktop_menu = false;
};

// Empty when the dialogue runs (no argument, or --desktop, noted in `start`).
// Otherwise the exit status, after the usage or the version on standard
// output (0), or a line on standard error naming a wrong argument (2). When
// standard output cannot be written the status is 57, as it is after a
// dialogue.
std::optional<int> answer_arguments(int argc, const char* const* argv, DialogueStart& start);

// After a start from the desktop's menu, once the dialogue has ended: `dorva
// copy` of the file the dialogue wrote, in this process's place, by the name
// the host lists it under when known (`listed_name`, else empty), or else
// by its full path on drive C: (the current directory). Returns only when
// the command could not be started, with the status to end with (2), after
// a line on standard error and a key.
int copy_written_file(Text dos_path, const char* listed_name);

}  // namespace dorva

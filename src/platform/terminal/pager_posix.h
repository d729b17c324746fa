// A text longer than the terminal shown through the pager: $PAGER (else
// `less -R`) as a shell command reading the text from a pipe, the
// highlights as ESC [7m and ESC [27m. The pager sets the terminal's modes
// itself; terminal_posix puts back the settings found once it has ended,
// however it ended.
#pragma once

#include <string_view>

namespace dorva {

// false when no pager could be started or the shell found no such command:
// the text is then still to be written.
bool page(std::string_view text);

}  // namespace dorva

// A sheet written as a file of its own: highlights left out, the system's
// line ends (CR LF on Windows).
#pragma once

#include <string_view>

namespace dorva {

// Writes the text as the whole of the file at `path`: into a new file beside
// it, renamed over it only when all is written (output_file). false when it
// could not be written, with the reason.
bool write_text_file(const char* path, std::string_view text, char* reason, int reason_size);

}  // namespace dorva

#include <cstdio>

#include "platform/command_words.h"

namespace dorva {

const char* const SYSTEM_HELP_SWITCH = nullptr;

const char* manual_line() { return "The whole dialogue, the file names and the error codes: man dorva\n"; }

// The terminal and the locale agree on what argv holds; its bytes go back
// as they came.
const char* typed_argument(int index, const char* const* argv) { return argv[index]; }

const char* const* command_arguments(int, const char* const* argv) { return argv; }

void write_error_text(const char* text) { std::fputs(text, stderr); }

}  // namespace dorva

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/process/command_words.h"
#include "platform/process/outside_events_posix.h"

namespace dorva {

const char* const SYSTEM_HELP_SWITCH = nullptr;

const char* manual_line() { return "The whole dialogue, the file names and the error codes: man dorva\n"; }

// The terminal and the locale agree on what argv holds; its bytes go back
// as they came.
const char* typed_argument(int index, const char* const* argv) { return argv[index]; }

const char* const* command_arguments(int, const char* const* argv) { return argv; }

void write_error_text(const char* text) { std::fputs(text, stderr); }

const char HOST_PATH_SEPARATOR = '/';

void continue_as_command(const char* const* words) {
  constexpr int MOST_WORDS = 6;
  const char* argv[MOST_WORDS + 2] = {"dorva"};
  int count = 0;
  for (; words[count] != nullptr; ++count) {
    if (count == MOST_WORDS) return;
    argv[count + 1] = words[count];
  }
  argv[count + 1] = nullptr;
  std::fflush(nullptr);
  // The signals the run ignored are the command's to take as it starts;
  // its handlers go with the exec.
  set_signal_handler(SIGPIPE, SIG_DFL);
  set_signal_handler(SIGXFSZ, SIG_DFL);
  // Linux names the running program here, wherever it was started from.
  execv("/proc/self/exe", const_cast<char* const*>(argv));
}

}  // namespace dorva

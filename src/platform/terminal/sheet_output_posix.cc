#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/terminal/pager_posix.h"
#include "platform/terminal/sheet_output.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_posix.h"

namespace dorva {

const std::string_view SYSTEM_LINE_END = "\n";

namespace {

int line_count(std::string_view text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

}  // namespace

bool write_standard_output(std::string_view text) {
  std::fflush(stdout);
  int fd = STDOUT_FILENO;
  if (standard_output_is_terminal()) {
    return write_sheet_pieces(text, SheetBytes{"\x1b[7m", "\x1b[27m", "\n"}, write_all_to_fd, &fd);
  }
  // A reader that closed the pipe makes the write fail (EPIPE), not end
  // the process: the status says the output could not be written.
  struct sigaction ignore {
  }, earlier{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &earlier);
  bool written = write_sheet_pieces(text, SheetBytes{"", "", "\n"}, write_all_to_fd, &fd);
  ::sigaction(SIGPIPE, &earlier, nullptr);
  return written;
}

bool show_standard_output(std::string_view text) {
  int rows = terminal_rows();
  if (standard_output_is_terminal() && rows > 0 && line_count(text) > rows) {
    // A pager that could not start leaves the text to be written here.
    if (page(text)) return true;
  }
  return write_standard_output(text);
}

}  // namespace dorva

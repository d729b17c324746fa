/*
 * Forks a shell that runs the pager on the read end of a pipe, while the parent feeds the text
 * into the write end and waits for the child. The terminal's settings are saved before the fork
 * and put back once the child has ended, or at once when the fork fails.
 */
#include "platform/terminal/pager_posix.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/terminal/sheet_output.h"
#include "platform/terminal/terminal_posix.h"

namespace dorva {

bool page(std::string_view text) {
  const char* pager = std::getenv("PAGER");
  if (pager == nullptr || *pager == '\0') pager = "less -R";
  int pipe_ends[2];
  if (::pipe2(pipe_ends, 0) != 0) return false;
  TerminalSession terminal{};
  terminal_lend(terminal, STDOUT_FILENO);
  pid_t child = ::fork();
  if (child < 0) {
    terminal_take_back(terminal);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    return false;
  }
  // The child closes its write end too, else the pager would never see the text end.
  if (child == 0) {
    ::dup2(pipe_ends[0], STDIN_FILENO);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    char shell[] = "sh";
    char run[] = "-c";
    char* const words[] = {shell, run, const_cast<char*>(pager), nullptr};
    ::execv("/bin/sh", words);
    ::_exit(127);
  }
  ::close(pipe_ends[0]);
  // A pager that quits early closes the pipe: that is no failure.
  struct sigaction ignore {
  }, earlier{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &earlier);
  int fd = pipe_ends[1];
  (void)write_sheet_pieces(text, SheetBytes{"\x1b[7m", "\x1b[27m", "\n"}, write_all_to_fd, &fd);
  ::close(pipe_ends[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ::sigaction(SIGPIPE, &earlier, nullptr);
  terminal_take_back(terminal);
  // 127 comes from a shell that found no command, or from the child when execv failed; a pager
  // exiting with 1 still gives true.
  return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace dorva

#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files/file_place.h"
#include "platform/files/output_file.h"
#include "platform/terminal/sheet_output.h"

namespace dorva {
namespace {

constexpr char SGR_REVERSE[] = "\x1b[7m";
constexpr char SGR_NOT_REVERSE[] = "\x1b[27m";

bool write_all(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

// Sends the text in chunks, with the highlights as `on`/`off` (or left out).
bool write_marked(int fd, std::string_view text, const char* on, const char* off) {
  char chunk[4096];
  std::size_t used = 0;
  for (char c : text) {
    const char* piece = c == HIGHLIGHT_ON ? on : c == HIGHLIGHT_OFF ? off : nullptr;
    std::size_t size = piece != nullptr ? std::strlen(piece) : 1;
    if (used + size > sizeof chunk) {
      if (!write_all(fd, chunk, used)) return false;
      used = 0;
    }
    if (piece != nullptr) {
      // Bytes, not a string. NOLINTNEXTLINE(bugprone-not-null-terminated-result)
      std::memcpy(chunk + used, piece, size);
    } else {
      chunk[used] = c;
    }
    used += size;
  }
  return write_all(fd, chunk, used);
}

int line_count(std::string_view text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// The pager, as a shell command reading the text from a pipe; false when
// none could be started or the shell found no such command.
bool page(std::string_view text) {
  const char* pager = std::getenv("PAGER");
  if (pager == nullptr || *pager == '\0') pager = "less -R";
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return false;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    return false;
  }
  if (child == 0) {
    ::dup2(pipe_ends[0], STDIN_FILENO);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    ::execl("/bin/sh", "sh", "-c", pager, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipe_ends[0]);
  // A pager that quits early closes the pipe: that is no failure.
  struct sigaction ignore {
  }, earlier{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &earlier);
  write_marked(pipe_ends[1], text, SGR_REVERSE, SGR_NOT_REVERSE);
  ::close(pipe_ends[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ::sigaction(SIGPIPE, &earlier, nullptr);
  return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace

bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }
bool standard_input_is_terminal() { return ::isatty(STDIN_FILENO) == 1; }

bool block_characters_shown() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const char* set = ::nl_langinfo(CODESET);
  bool utf8 = set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

int terminal_rows() {
  struct winsize size {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_row;
}

bool write_standard_output(std::string_view text) {
  std::fflush(stdout);
  if (standard_output_is_terminal()) {
    return write_marked(STDOUT_FILENO, text, SGR_REVERSE, SGR_NOT_REVERSE);
  }
  // A reader that closed the pipe makes the write fail (EPIPE), not end
  // the process: the status says the output could not be written.
  struct sigaction ignore {
  }, earlier{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &earlier);
  bool written = write_marked(STDOUT_FILENO, text, "", "");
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

bool write_text_file(const char* path, std::string_view text, char* reason, int reason_size) {
  static OutputFile file;
  auto size = static_cast<std::size_t>(reason_size);
  if (!output_file_open(file, path, reason, size)) return false;
  std::fflush(file.stream);
  if (!write_marked(fileno(file.stream), text, "", "")) {
    file_reason(errno, reason, size);
    output_file_discard(file);
    return false;
  }
  return output_file_commit(file, reason, size);
}

}  // namespace dorva

/*
 * Finds the history's path from the environment, appends lines to that file and reads back its
 * tail. find_history comes first: the other two open the path it filled in and don't look at `ok`,
 * so the caller must. Each append or read opens and closes its own descriptor, and nothing is kept
 * between calls.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/history_store.h"

namespace dorva {
namespace {

// Makes each missing directory of `path` up to its last '/', as mkdir -p does.
int make_parents(char* path) {
  // The search starts past the leading '/', so the path is never cut to nothing: /a/b/f makes /a,
  // then /a/b.
  for (char* slash = std::strchr(path + 1, '/'); slash != nullptr; slash = std::strchr(slash + 1, '/')) {
    *slash = '\0';
    int made = ::mkdir(path, 0700);
    int error = errno;
    *slash = '/';
    if (made != 0 && error != EEXIST) return error;
  }
  return 0;
}

}  // namespace

HistoryPath find_history(MissingDirectory missing) {
  HistoryPath where{};
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  int length;
  // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
  if (data != nullptr && data[0] == '/') {
    length = std::snprintf(where.path, sizeof where.path, "%s/dorva/history.tsv", data);
  } else if (home != nullptr && home[0] != '\0') {
    length = std::snprintf(where.path, sizeof where.path, "%s/.local/share/dorva/history.tsv", home);
  } else {
    std::snprintf(where.reason, sizeof where.reason, "neither XDG_DATA_HOME nor HOME is set");
    return where;
  }
  // snprintf returns the length the whole path needs, terminator not counted: 4095 still fits,
  // 4096 means it was cut.
  if (length < 0 || length >= static_cast<int>(sizeof where.path)) {
    std::snprintf(where.reason, sizeof where.reason, "%s", std::strerror(ENAMETOOLONG));
    return where;
  }
  if (missing == MissingDirectory::MAKE) {
    if (int error = make_parents(where.path)) {
      std::snprintf(where.reason, sizeof where.reason, "%s", std::strerror(error));
      return where;
    }
  }
  where.ok = true;
  return where;
}

bool append_history_line(const HistoryPath& where, std::string_view line, char* reason, int reason_size) {
  int fd = ::open(where.path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  ssize_t written = -1;
  if (fd >= 0) {
    // Only an interrupted write that wrote nothing is repeated. A short one is not continued, as
    // another run's line could come in between.
    do {
      written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
  }
  int error = errno;
  // A failed close matters only after a whole line; otherwise the earlier failure keeps its
  // reason.
  if (fd >= 0 && ::close(fd) != 0 && written == static_cast<ssize_t>(line.size())) {
    written = -1;
    error = errno;
  }
  if (written == static_cast<ssize_t>(line.size())) return true;
  std::snprintf(reason, static_cast<std::size_t>(reason_size), "%s",
                written >= 0 ? "the line was cut short" : std::strerror(error));
  return false;
}

bool read_history(const HistoryPath& where, char* buffer, std::size_t capacity, std::size_t& length, bool& cut) {
  length = 0;
  cut = false;
  int fd = ::open(where.path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat about {};
  // With a capacity of 4096, a 10000-byte file is read from byte 5904. If the seek fails, `cut`
  // stays false.
  if (::fstat(fd, &about) == 0 && S_ISREG(about.st_mode) && static_cast<std::size_t>(about.st_size) > capacity) {
    cut = ::lseek(fd, about.st_size - static_cast<off_t>(capacity), SEEK_SET) > 0;
  }
  while (length < capacity) {
    ssize_t got = ::read(fd, buffer + length, capacity - length);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    length += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return true;
}

}  // namespace dorva

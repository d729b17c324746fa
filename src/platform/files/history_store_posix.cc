#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/files/history_store.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

// Makes each missing directory of `path` up to its last '/', as mkdir -p does.
int make_parents(char* path) {
  for (char* slash = std::strchr(path + 1, '/'); slash != nullptr; slash = std::strchr(slash + 1, '/')) {
    *slash = '\0';
    int made = ::mkdir(path, 0700);
    int error = errno;
    *slash = '/';
    if (made != 0 && error != EEXIST) return error;
  }
  return 0;
}

// Two runs that append at once take turns by a lock on the file (false
// when another holds it for seconds), so that
// neither looks for the last line end while the other's line is half in
// (a write that crosses a page shows its first part first). Readers take
// no lock and are never held up.
constexpr int TURN_WAIT_MS = 5000;
constexpr int TURN_POLL_MS = 10;

bool take_turn(int fd) {
  for (int waited = 0;; waited += TURN_POLL_MS) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    // A file system without locks: the line goes in by its append alone.
    if (errno != EWOULDBLOCK && errno != EINTR) return true;
    if (waited >= TURN_WAIT_MS) return false;
    timespec pause{0, TURN_POLL_MS * 1000L * 1000L};
    (void)::nanosleep(&pause, nullptr);
  }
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
    std::snprintf(where.reason, sizeof where.reason, "%s", tr("neither XDG_DATA_HOME nor HOME is set"));
    return where;
  }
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
  int fd = ::open(where.path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  ssize_t written = -1;
  std::size_t expected = line.size();
  bool turn = fd >= 0 && take_turn(fd);
  if (fd >= 0 && !turn) errno = EWOULDBLOCK;
  if (turn) {
    struct stat about {};
    char last = '\n';
    if (::fstat(fd, &about) == 0 && about.st_size > 0 && ::pread(fd, &last, 1, about.st_size - 1) != 1) last = '\n';
    char line_end[] = "\n";
    iovec parts[2] = {{line_end, 1}, {const_cast<char*>(line.data()), line.size()}};
    int first = last == '\n' ? 1 : 0;
    expected += first == 0 ? 1 : 0;
    do {
      written = ::writev(fd, parts + first, 2 - first);
    } while (written < 0 && errno == EINTR);
  }
  int error = errno;
  // The close lets the turn go.
  if (fd >= 0 && ::close(fd) != 0 && written == static_cast<ssize_t>(expected)) {
    written = -1;
    error = errno;
  }
  if (written == static_cast<ssize_t>(expected)) return true;
  std::snprintf(reason, static_cast<std::size_t>(reason_size), "%s",
                written >= 0           ? tr("the line was cut short")
                : error == EWOULDBLOCK ? tr("another program holds the history")
                                       : std::strerror(error));
  return false;
}

HistoryRead read_history(const HistoryPath& where, char* buffer, std::size_t capacity, HistoryPiece take, void* reader,
                         char* reason, int reason_size) {
  int fd = ::open(where.path, O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return HistoryRead::NO_HISTORY;
  int error = fd < 0 ? errno : 0;
  struct stat about {};
  if (fd >= 0 && ::fstat(fd, &about) == 0 && S_ISDIR(about.st_mode)) {
    ::close(fd);
    std::snprintf(reason, static_cast<std::size_t>(reason_size), "%s", tr("it is a folder, not a file"));
    return HistoryRead::TROUBLE;
  }
  while (fd >= 0) {
    ssize_t got = ::read(fd, buffer, capacity);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    take(reader, std::string_view(buffer, static_cast<std::size_t>(got)));
  }
  if (fd >= 0) ::close(fd);
  if (error == 0) return HistoryRead::READ;
  std::snprintf(reason, static_cast<std::size_t>(reason_size), "%s", std::strerror(error));
  return HistoryRead::TROUBLE;
}

}  // namespace dorva

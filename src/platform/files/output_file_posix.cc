#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/files/output_file_system.h"

namespace dorva {

void system_binary_standard_output() {}

namespace {

constexpr int MOST_LINKS = 40;  // as many as the kernel follows in one name

// Where a name whose links lead to nothing yet ends: the last link's
// target, which the new file becomes, the links staying as they are.
void follow_dangling_links(const char* path, char* target, std::size_t target_size) {
  std::snprintf(target, target_size, "%s", path);
  for (int hop = 0; hop < MOST_LINKS; ++hop) {
    struct stat status {};
    if (fstatat(AT_FDCWD, target, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(status.st_mode)) return;
    char link[PATH_MAX];
    ssize_t length = readlink(target, link, sizeof link - 1);
    if (length < 0) return;
    link[length] = '\0';
    // A relative link is read from the folder that holds it.
    const char* slash = std::strrchr(target, '/');
    int folder = link[0] == '/' || slash == nullptr ? 0 : static_cast<int>(slash - target + 1);
    char next[PATH_MAX];
    int made = std::snprintf(next, sizeof next, "%.*s%s", folder, target, link);
    if (made < 0 || static_cast<std::size_t>(made) >= target_size) return;
    std::snprintf(target, target_size, "%s", next);
  }
}

}  // namespace

OutputPlace system_output_place(const char* path, char* target, std::size_t target_size) {
  std::snprintf(target, target_size, "%s", path);
  struct stat status {};
  if (fstatat(AT_FDCWD, path, &status, 0) != 0) {
    if (errno == ENOENT) follow_dangling_links(path, target, target_size);
    // Any other trouble is the opening's to report.
    return OutputPlace::REPLACED;
  }
  if (S_ISDIR(status.st_mode)) return OutputPlace::FOLDER;
  // A file whose last name is gone (/dev/stdout on a deleted file) has no
  // name to give a new one: it is written as it is.
  if (!S_ISREG(status.st_mode) || status.st_nlink == 0) return OutputPlace::IN_PLACE;
  // The file itself, wherever its links lead, so that the new file goes into
  // its folder and the links keep pointing at it.
  char real[PATH_MAX];
  if (realpath(path, real) != nullptr && std::strlen(real) < target_size) {
    std::snprintf(target, target_size, "%s", real);
  }
  return OutputPlace::REPLACED;
}

std::FILE* system_open_in_place(const char* path, int& error) {
  int fd = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  std::FILE* stream = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (stream == nullptr) {
    error = errno;
    if (fd >= 0) close(fd);
  }
  return stream;
}

std::FILE* system_create_beside(const char* path, char* temporary, std::size_t temporary_size, int& error) {
  // The temporary name is in the same directory, so the rename stays on
  // one file system: ".NAME.XXXXXX" beside NAME.
  const char* slash = std::strrchr(path, '/');
  int directory = slash == nullptr ? 0 : static_cast<int>(slash - path + 1);
  std::snprintf(temporary, temporary_size, "%.*s.%s.XXXXXX", directory, path, path + directory);
  int fd = mkstemp(temporary);
  if (fd < 0) {
    error = errno;
    temporary[0] = '\0';
    return nullptr;
  }
  // mkstemp makes the file private; the finished file gets the usual mode.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    error = errno;
    close(fd);
    unlink(temporary);
    temporary[0] = '\0';
  }
  return stream;
}

bool system_flush_to_disk(std::FILE* stream, int& error) {
  if (fsync(fileno(stream)) == 0) return true;
  error = errno;
  return false;
}

bool system_rename_over(const char* temporary, const char* path, int& error) {
  if (std::rename(temporary, path) == 0) return true;
  error = errno;
  return false;
}

void system_remove(const char* path) { unlink(path); }

}  // namespace dorva

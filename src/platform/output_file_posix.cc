#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/output_file_system.h"

namespace dorva {

void system_binary_standard_output() {}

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

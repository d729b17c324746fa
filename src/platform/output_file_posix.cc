#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dorva {
namespace {

void say(char* error, std::size_t error_size, int code) {
  std::snprintf(error, error_size, "%s", std::strerror(code));
}

}  // namespace

bool output_file_open(OutputFile& file, const char* path, char* error, std::size_t error_size) {
  file.stream = nullptr;
  file.temporary[0] = '\0';
  file.is_standard_output = std::strcmp(path, "-") == 0;
  if (file.is_standard_output) {
    file.stream = stdout;
    file.path[0] = '\0';
    return true;
  }
  if (std::strlen(path) >= sizeof file.path) {
    say(error, error_size, ENAMETOOLONG);
    return false;
  }
  std::snprintf(file.path, sizeof file.path, "%s", path);
  // The temporary name is in the same directory, so the rename stays on
  // one file system: ".NAME.XXXXXX" beside NAME.
  const char* slash = std::strrchr(path, '/');
  int directory = slash == nullptr ? 0 : static_cast<int>(slash - path + 1);
  std::snprintf(file.temporary, sizeof file.temporary, "%.*s.%s.XXXXXX", directory, path,
                path + directory);
  int fd = mkstemp(file.temporary);
  if (fd < 0) {
    say(error, error_size, errno);
    file.temporary[0] = '\0';
    return false;
  }
  // mkstemp makes the file private; the finished file gets the usual mode.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  file.stream = fdopen(fd, "wb");
  if (file.stream == nullptr) {
    say(error, error_size, errno);
    close(fd);
    unlink(file.temporary);
    return false;
  }
  return true;
}

bool output_file_commit(OutputFile& file, char* error, std::size_t error_size) {
  if (file.is_standard_output) {
    if (std::fflush(file.stream) == 0 && !std::ferror(file.stream)) return true;
    say(error, error_size, errno);
    return false;
  }
  bool written = std::fflush(file.stream) == 0 && !std::ferror(file.stream) &&
                 fsync(fileno(file.stream)) == 0;
  int code = errno;
  if (std::fclose(file.stream) != 0 && written) {
    written = false;
    code = errno;
  }
  file.stream = nullptr;
  if (written && std::rename(file.temporary, file.path) == 0) return true;
  if (written) code = errno;
  unlink(file.temporary);
  say(error, error_size, code);
  return false;
}

void output_file_discard(OutputFile& file) {
  if (file.is_standard_output) return;
  if (file.stream != nullptr) std::fclose(file.stream);
  file.stream = nullptr;
  if (file.temporary[0] != '\0') unlink(file.temporary);
}

}  // namespace dorva

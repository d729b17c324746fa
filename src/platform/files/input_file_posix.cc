/*
 * Opens a named input and sorts it by file type, and makes the temporary file that pipes are
 * copied into.
 */
#include <sys/stat.h>

#include <cerrno>

#include "platform/files/input_file_system.h"

namespace dorva {

std::FILE* system_open_input(const char* path, InputKind& kind, int& error) {
  kind = InputKind::regular;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    error = errno;
    return nullptr;
  }
  struct stat status {};
  // Asking the open stream, not the path again, describes the very file to be read even if the
  // name changes meanwhile.
  if (fstat(fileno(file), &status) != 0) {
    error = errno;
    std::fclose(file);
    return nullptr;
  }
  if (S_ISDIR(status.st_mode)) {
    kind = InputKind::directory;
  } else if (!S_ISREG(status.st_mode)) {
    kind = InputKind::other;
  }
  return file;
}

std::FILE* system_spool_file(int& error) {
  std::FILE* spool = std::tmpfile();
  if (spool == nullptr) error = errno;
  return spool;
}

// POSIX streams have no text mode.
void system_binary_standard_input() {}

}  // namespace dorva

/*
 * Carries an output from open, through the caller's writes to `stream`, to commit or discard. Open
 * creates the temporary file, commit flushes, closes and renames it, and discard closes and
 * removes it. For standard output nothing is created, closed or renamed, and commit only flushes.
 */
#include "platform/output_file.h"

#include <cerrno>
#include <cstring>

#include "platform/output_file_system.h"

namespace dorva {
namespace {

void say(char* error, std::size_t error_size, int code) { std::snprintf(error, error_size, "%s", std::strerror(code)); }

}  // namespace

bool output_file_open(OutputFile& file, const char* path, char* error, std::size_t error_size) {
  file.stream = nullptr;
  file.temporary[0] = '\0';
  file.is_standard_output = std::strcmp(path, "-") == 0;
  if (file.is_standard_output) {
    system_binary_standard_output();
    file.stream = stdout;
    file.path[0] = '\0';
    return true;
  }
  // A name of 4096 bytes or more would be cut by the copy below, and commit would then rename to a
  // different name.
  if (std::strlen(path) >= sizeof file.path) {
    say(error, error_size, ENAMETOOLONG);
    return false;
  }
  std::snprintf(file.path, sizeof file.path, "%s", path);
  int code = 0;
  file.stream = system_create_beside(path, file.temporary, sizeof file.temporary, code);
  if (file.stream == nullptr) {
    file.temporary[0] = '\0';
    say(error, error_size, code);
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
  int code = 0;
  bool written = std::fflush(file.stream) == 0 && !std::ferror(file.stream);
  if (!written) code = errno;
  if (written) written = system_flush_to_disk(file.stream, code);
  // Closed even after a failed write, and before the rename, because the Win32 side opens the file
  // unshared. Its error counts only when no earlier step has failed.
  if (std::fclose(file.stream) != 0 && written) {
    written = false;
    code = errno;
  }
  file.stream = nullptr;
  if (written && system_rename_over(file.temporary, file.path, code)) return true;
  system_remove(file.temporary);
  say(error, error_size, code);
  return false;
}

void output_file_discard(OutputFile& file) {
  if (file.is_standard_output) return;
  if (file.stream != nullptr) std::fclose(file.stream);
  file.stream = nullptr;
  if (file.temporary[0] != '\0') system_remove(file.temporary);
}

}  // namespace dorva

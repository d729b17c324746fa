/*
 * Hands the caller a binary stream placed at its start, whether the input is a named file or
 * standard input. Standard input is first copied whole into a temporary file, so even a pipe ends
 * up as something that can be rewound. `*stream` is set only on success.
 */
#include "platform/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace dorva {
namespace {

void say(char* error, std::size_t error_size, int code) {
  std::snprintf(error, error_size, "%s", std::strerror(code));
}

InputOpen spool_standard_input(std::FILE** stream, char* error, std::size_t error_size) {
  std::FILE* spool = std::tmpfile();
  if (spool == nullptr) {
    say(error, error_size, errno);
    return InputOpen::unreadable;
  }
  char buffer[16384];
  std::uint64_t total = 0;
  for (;;) {
    std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
    if (got == 0) break;
    total += got;
    // Counted before the write, so the spool never exceeds the limit; exactly SPOOL_LIMIT bytes
    // still pass. This result leaves `error` unwritten.
    if (total > SPOOL_LIMIT) {
      std::fclose(spool);
      return InputOpen::too_long;
    }
    if (std::fwrite(buffer, 1, got, spool) != got) {
      say(error, error_size, errno);
      std::fclose(spool);
      return InputOpen::unreadable;
    }
  }
  // fread returns 0 for a failure as well as for the end, and buffered bytes may meet a full disk
  // only at the flush.
  if (std::ferror(stdin) || std::fflush(spool) != 0) {
    say(error, error_size, errno);
    std::fclose(spool);
    return InputOpen::unreadable;
  }
  std::rewind(spool);
  *stream = spool;
  return InputOpen::ok;
}

}  // namespace

InputOpen input_file_open(const char* path, std::FILE** stream, char* error, std::size_t error_size) {
  if (std::strcmp(path, "-") == 0) return spool_standard_input(stream, error, error_size);
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    say(error, error_size, errno);
    return InputOpen::unreadable;
  }
  struct stat status {};
  // On Linux fopen opens a folder for reading, and only a later read would fail.
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    say(error, error_size, EISDIR);
    return InputOpen::unreadable;
  }
  *stream = file;
  return InputOpen::ok;
}

}  // namespace dorva

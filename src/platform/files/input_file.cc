#include "platform/files/input_file.h"

#include <cerrno>
#include <cstring>

#include "platform/files/file_place.h"
#include "platform/files/input_file_system.h"

namespace dorva {
namespace {

void say(char* error, std::size_t error_size, int code) { file_reason(code, error, error_size); }

// Copies the rest of `from` into a temporary file and hands that out read
// from its start.
InputOpen spool(std::FILE* from, std::FILE** stream, char* error, std::size_t error_size) {
  int code = 0;
  std::FILE* spool = system_spool_file(code);
  if (spool == nullptr) {
    say(error, error_size, code);
    return InputOpen::unreadable;
  }
  char buffer[16384];
  std::uint64_t total = 0;
  for (;;) {
    std::size_t got = std::fread(buffer, 1, sizeof buffer, from);
    if (got == 0) break;
    total += got;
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
  if (std::ferror(from) || std::fflush(spool) != 0) {
    say(error, error_size, errno != 0 ? errno : EIO);
    std::fclose(spool);
    return InputOpen::unreadable;
  }
  std::rewind(spool);
  *stream = spool;
  return InputOpen::ok;
}

}  // namespace

InputOpen input_file_open(const char* path, std::FILE** stream, char* error, std::size_t error_size) {
  if (std::strcmp(path, "-") == 0) {
    system_binary_standard_input();
    return spool(stdin, stream, error, error_size);
  }
  // A device's name would wait for the device: refused unopened.
  if (device_name_refused(path, FileUse::READ)) {
    say(error, error_size, FILE_DEVICE_NAME);
    return InputOpen::unreadable;
  }
  InputKind kind = InputKind::regular;
  int code = 0;
  std::FILE* file = system_open_input(path, kind, code);
  if (kind == InputKind::directory) {
    if (file != nullptr) std::fclose(file);
    say(error, error_size, EISDIR);
    return InputOpen::unreadable;
  }
  if (file == nullptr) {
    say(error, error_size, code);
    return InputOpen::unreadable;
  }
  // A pipe or a device (`dorva play <(...)`, /dev/stdin) cannot be read
  // twice: it is copied as standard input is.
  if (kind == InputKind::other) {
    InputOpen result = spool(file, stream, error, error_size);
    std::fclose(file);
    return result;
  }
  *stream = file;
  return InputOpen::ok;
}

}  // namespace dorva

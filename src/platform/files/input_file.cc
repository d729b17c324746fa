#include "platform/files/input_file.h"

#include <cerrno>
#include <cstring>

#include "platform/files/file_place.h"
#include "platform/files/input_file_system.h"

namespace dorva {
namespace {

void say(char* error, std::size_t error_size, int code) { file_reason(code, error, error_size); }

// Opens a named text for reading in binary; null with the reason's number
// (errno or file_place.h) when it cannot be read. `kind` tells a regular
// file from a pipe or a device.
std::FILE* open_named(const char* path, InputKind& kind, int& error) {
  // A device's name would wait for the device: refused unopened.
  if (device_name_refused(path, FileUse::READ)) {
    error = FILE_DEVICE_NAME;
    return nullptr;
  }
  kind = InputKind::regular;
  std::FILE* file = system_open_input(path, kind, error);
  if (kind == InputKind::directory) {
    if (file != nullptr) std::fclose(file);
    error = EISDIR;
    return nullptr;
  }
  return file;
}

WholeFileRead failed(int error) {
  WholeFileRead result{false, false, {}};
  file_reason(error, result.reason, sizeof result.reason);
  return result;
}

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
  InputKind kind = InputKind::regular;
  int code = 0;
  std::FILE* file = open_named(path, kind, code);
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

WholeFileRead read_whole_file(const char* path, std::uint8_t* buffer, std::size_t capacity, std::size_t& length) {
  length = 0;
  bool standard_input = std::strcmp(path, "-") == 0;
  std::FILE* file = stdin;
  if (!standard_input) {
    InputKind kind = InputKind::regular;
    int code = 0;
    file = open_named(path, kind, code);
    if (file == nullptr) return failed(code);
  }
  errno = 0;
  // One byte past the capacity tells a full buffer from a longer file.
  while (length <= capacity) {
    std::uint8_t extra;
    std::uint8_t* at = length < capacity ? buffer + length : &extra;
    std::size_t room = length < capacity ? capacity - length : 1;
    std::size_t got = std::fread(at, 1, room, file);
    if (got == 0) break;
    length += got;
    // A read that failed, or that a signal cut short, ends it: asking again
    // would wait on.
    if (std::ferror(file)) break;
    // A terminal's end of input is one end: asking again would wait for a second.
    if (got < room && std::feof(file)) break;
  }
  int error = std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
  if (!standard_input) std::fclose(file);
  if (length > capacity) return WholeFileRead{false, true, {}};
  if (error != 0) return failed(error);
  return WholeFileRead{true, false, {}};
}

}  // namespace dorva

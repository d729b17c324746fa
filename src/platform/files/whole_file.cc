#include "platform/files/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/file_place.h"
#include "platform/files/input_file_system.h"

namespace dorva {
namespace {

WholeFileRead failed(int error) {
  WholeFileRead result{false, false, {}};
  file_reason(error, result.reason, sizeof result.reason);
  return result;
}

}  // namespace

WholeFileRead read_whole_file(const char* path, std::uint8_t* buffer, std::size_t capacity, std::size_t& length) {
  length = 0;
  bool standard_input = std::strcmp(path, "-") == 0;
  std::FILE* file = stdin;
  if (!standard_input) {
    // A device's name would wait for the device: refused unopened.
    if (device_name_refused(path, FileUse::READ)) return failed(FILE_DEVICE_NAME);
    InputKind kind = InputKind::regular;
    int code = 0;
    file = system_open_input(path, kind, code);
    if (kind == InputKind::directory) {
      if (file != nullptr) std::fclose(file);
      return failed(EISDIR);
    }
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

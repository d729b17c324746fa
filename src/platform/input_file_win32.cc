#include "platform/input_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

namespace dorva {
namespace {

void say(char* error, std::size_t error_size, int code) {
  std::snprintf(error, error_size, "%s", std::strerror(code));
}

// A file in the user's temporary folder that the system removes when it is
// closed (the C library's tmpfile writes to the drive's root, often refused).
std::FILE* temporary_file() {
  char folder[MAX_PATH + 1];
  char name[MAX_PATH + 1];
  DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > sizeof folder || GetTempFileNameA(folder, "dor", 0, name) == 0) {
    return nullptr;
  }
  HANDLE handle = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DeleteFileA(name);
    return nullptr;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_RDWR);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, "w+b");
  if (stream == nullptr) _close(fd);
  return stream;
}

InputOpen spool_standard_input(std::FILE** stream, char* error, std::size_t error_size) {
  _setmode(_fileno(stdin), _O_BINARY);
  std::FILE* spool = temporary_file();
  if (spool == nullptr) {
    say(error, error_size, EACCES);
    return InputOpen::unreadable;
  }
  char buffer[16384];
  std::uint64_t total = 0;
  for (;;) {
    std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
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
  if (std::ferror(stdin) || std::fflush(spool) != 0) {
    say(error, error_size, EIO);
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
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    say(error, error_size, EISDIR);
    return InputOpen::unreadable;
  }
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    say(error, error_size, errno);
    return InputOpen::unreadable;
  }
  *stream = file;
  return InputOpen::ok;
}

}  // namespace dorva

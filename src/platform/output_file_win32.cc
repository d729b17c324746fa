#include "platform/output_file.h"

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

// The C library's error number for the system's, for one line of text.
int error_number(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    default: return EIO;
  }
}

}  // namespace

bool output_file_open(OutputFile& file, const char* path, char* error, std::size_t error_size) {
  file.stream = nullptr;
  file.temporary[0] = '\0';
  file.is_standard_output = std::strcmp(path, "-") == 0;
  if (file.is_standard_output) {
    // Samples are bytes: no line-end translation.
    _setmode(_fileno(stdout), _O_BINARY);
    file.stream = stdout;
    file.path[0] = '\0';
    return true;
  }
  if (std::strlen(path) >= sizeof file.path) {
    say(error, error_size, ENAMETOOLONG);
    return false;
  }
  std::snprintf(file.path, sizeof file.path, "%s", path);
  // "NAME.N.tmp" beside NAME, a new one each try.
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD code = 0;
  for (unsigned attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    std::snprintf(file.temporary, sizeof file.temporary, "%s.%lu-%u.tmp", path,
                  GetCurrentProcessId(), attempt);
    handle = CreateFileA(file.temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    code = GetLastError();
    if (handle == INVALID_HANDLE_VALUE && code != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    file.temporary[0] = '\0';
    say(error, error_size, error_number(code));
    return false;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
  file.stream = fd < 0 ? nullptr : _fdopen(fd, "wb");
  if (file.stream == nullptr) {
    if (fd < 0) CloseHandle(handle); else _close(fd);
    DeleteFileA(file.temporary);
    say(error, error_size, EIO);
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
                 _commit(_fileno(file.stream)) == 0;
  int code = errno;
  if (std::fclose(file.stream) != 0 && written) {
    written = false;
    code = errno;
  }
  file.stream = nullptr;
  if (written && MoveFileExA(file.temporary, file.path,
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  if (written) code = error_number(GetLastError());
  DeleteFileA(file.temporary);
  say(error, error_size, code);
  return false;
}

void output_file_discard(OutputFile& file) {
  if (file.is_standard_output) return;
  if (file.stream != nullptr) std::fclose(file.stream);
  file.stream = nullptr;
  if (file.temporary[0] != '\0') DeleteFileA(file.temporary);
}

}  // namespace dorva

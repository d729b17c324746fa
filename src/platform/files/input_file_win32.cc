#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "platform/files/file_place.h"
#include "platform/files/input_file_system.h"
#include "platform/process/wide_name_win32.h"

namespace dorva {

namespace {

// The C library's error number for the system's, for one line of text.
int error_number(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FILE_IN_USE;
    default: return EIO;
  }
}

}  // namespace

// By its wide name, so that any character of the name finds the file; with
// the system's own call, so that a file another program keeps to itself is
// told from one there is no permission for.
std::FILE* system_open_input(const char* path, InputKind& kind, int& error) {
  kind = InputKind::regular;
  wchar_t wide[WIDE_NAME];
  if (!wide_name(path, wide, WIDE_NAME)) {
    error = ENOENT;
    return nullptr;
  }
  DWORD attributes = GetFileAttributesW(wide);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    kind = InputKind::directory;
    return nullptr;
  }
  HANDLE handle = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = error_number(GetLastError());
    return nullptr;
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) kind = InputKind::other;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_RDONLY);
  std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "rb");
  if (file == nullptr) {
    if (fd < 0) CloseHandle(handle);
    else _close(fd);
    error = EIO;
  }
  return file;
}

// A file in the user's temporary folder that the system removes when it is
// closed (the C library's tmpfile writes to the drive's root, often refused).
std::FILE* system_spool_file(int& error) {
  error = EACCES;
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH + 1 || GetTempFileNameW(folder, L"dor", 0, name) == 0) {
    return nullptr;
  }
  HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DeleteFileW(name);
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

void system_binary_standard_input() { _setmode(_fileno(stdin), _O_BINARY); }

}  // namespace dorva

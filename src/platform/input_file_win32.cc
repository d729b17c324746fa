#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "platform/input_file_system.h"
#include "platform/wide_name_win32.h"

namespace dorva {

// By its wide name, so that any character of the name finds the file.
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
  std::FILE* file = _wfopen(wide, L"rb");
  if (file == nullptr) error = errno;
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

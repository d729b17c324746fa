/*
 * Creates, flushes, renames and removes files for OutputFile through Win32 and the C runtime.
 * Names pass through wide_name into WIDE_NAME buffers, and one that it refuses never reaches the
 * system. Where a Win32 call fails, error_number turns its code into an errno value that the
 * caller can put into words.
 */
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cwchar>

#include "platform/output_file_system.h"
#include "platform/wide_name_win32.h"

namespace dorva {
namespace {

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

// Samples are bytes: no line-end translation.
void system_binary_standard_output() { _setmode(_fileno(stdout), _O_BINARY); }

// Every name goes to the system wide, so that any character of it reaches
// the file system.
std::FILE* system_create_beside(const char* path, char* temporary, std::size_t temporary_size, int& error) {
  wchar_t wide[WIDE_NAME];
  // "NAME.N.tmp" beside NAME, a new one each try.
  HANDLE handle = INVALID_HANDLE_VALUE;
  // Stands until CreateFileW has run, so a name that wide_name refuses on the first try is
  // reported as ENAMETOOLONG.
  DWORD code = ERROR_FILENAME_EXCED_RANGE;
  for (unsigned attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    std::snprintf(temporary, temporary_size, "%s.%lu-%u.tmp", path, GetCurrentProcessId(), attempt);
    if (!wide_name(temporary, wide, WIDE_NAME)) break;
    handle = CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    code = GetLastError();
    // Only a name already taken leads to another try: for a.txt in process 1234, a.txt.1234-0.tmp
    // is followed by a.txt.1234-1.tmp.
    if (handle == INVALID_HANDLE_VALUE && code != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    temporary[0] = '\0';
    error = code == ERROR_FILENAME_EXCED_RANGE ? ENAMETOOLONG : error_number(code);
    return nullptr;
  }
  // On success the descriptor owns the handle, and after _fdopen the stream owns the descriptor,
  // so a failure closes just the outermost owner.
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
  std::FILE* stream = fd < 0 ? nullptr : _fdopen(fd, "wb");
  if (stream == nullptr) {
    if (fd < 0) CloseHandle(handle);
    else _close(fd);
    DeleteFileW(wide);
    temporary[0] = '\0';
    error = EIO;
  }
  return stream;
}

bool system_flush_to_disk(std::FILE* stream, int& error) {
  if (_commit(_fileno(stream)) == 0) return true;
  error = errno;
  return false;
}

bool system_rename_over(const char* temporary, const char* path, int& error) {
  wchar_t from[WIDE_NAME];
  wchar_t to[WIDE_NAME];
  if (!wide_name(temporary, from, WIDE_NAME) || !wide_name(path, to, WIDE_NAME)) {
    error = ENAMETOOLONG;
    return false;
  }
  // Without the replace flag an existing target would make the move fail; write-through holds the
  // return until the move is on the disk.
  if (MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  error = error_number(GetLastError());
  return false;
}

void system_remove(const char* path) {
  wchar_t wide[WIDE_NAME];
  if (wide_name(path, wide, WIDE_NAME)) DeleteFileW(wide);
}

}  // namespace dorva

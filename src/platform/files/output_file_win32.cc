#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>
#include <cwchar>

#include "platform/files/file_place.h"
#include "platform/files/output_file_system.h"
#include "platform/process/wide_name_win32.h"

namespace dorva {
namespace {

// The access right DELETE, whose macro system_win32.h takes away.
constexpr DWORD DELETE_ACCESS = 0x00010000;

// The C library's error number for the system's, for one line of text.
int error_number(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FILE_IN_USE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    default: return EIO;
  }
}

}  // namespace

// Samples are bytes: no line-end translation.
void system_binary_standard_output() { _setmode(_fileno(stdout), _O_BINARY); }

namespace {

// The file's own full name, at the end of any links, as UTF-8 (its prefix
// \\?\ is one that every wide call takes); false when it does not fit.
bool final_name(HANDLE file, char* target, std::size_t target_size) {
  wchar_t wide[WIDE_NAME];
  DWORD length = GetFinalPathNameByHandleW(file, wide, WIDE_NAME, FILE_NAME_NORMALIZED);
  if (length == 0 || length >= WIDE_NAME) return false;
  return WideCharToMultiByte(CP_UTF8, 0, wide, -1, target, static_cast<int>(target_size), nullptr, nullptr) > 0;
}

}  // namespace

OutputPlace system_output_place(const char* path, char* target, std::size_t target_size) {
  std::snprintf(target, target_size, "%s", path);
  wchar_t wide[WIDE_NAME];
  if (!wide_name(path, wide, WIDE_NAME)) return OutputPlace::REPLACED;
  // Opened for no access, so that no program's sharing stands in the way;
  // a folder opens only with backup semantics. Nothing there yet: a new file.
  HANDLE file = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return OutputPlace::REPLACED;
  OutputPlace place = OutputPlace::REPLACED;
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    place = OutputPlace::IN_PLACE;
  } else if (GetFileInformationByHandle(file, &information) &&
             (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    place = OutputPlace::FOLDER;
  } else {
    // The file itself, wherever a symbolic link leads: the link stays, and
    // the file it leads to is the one replaced.
    char real[WIDE_NAME * 3];
    if (final_name(file, real, sizeof real) && std::strlen(real) < target_size) {
      std::snprintf(target, target_size, "%s", real);
    }
  }
  CloseHandle(file);
  return place;
}

std::FILE* system_open_in_place(const char* path, int& error) {
  wchar_t wide[WIDE_NAME];
  if (!wide_name(path, wide, WIDE_NAME)) {
    error = ENAMETOOLONG;
    return nullptr;
  }
  HANDLE handle = CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = error_number(GetLastError());
    return nullptr;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
  std::FILE* stream = fd < 0 ? nullptr : _fdopen(fd, "wb");
  if (stream == nullptr) {
    if (fd < 0) CloseHandle(handle);
    else _close(fd);
    error = EIO;
  }
  return stream;
}

// Every name goes to the system wide, so that any character of it reaches
// the file system.
std::FILE* system_create_beside(const char* path, char* temporary, std::size_t temporary_size, int& error) {
  wchar_t wide[WIDE_NAME];
  // "NAME.N.tmp" beside NAME, a new one each try.
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD code = ERROR_FILENAME_EXCED_RANGE;
  for (unsigned attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    std::snprintf(temporary, temporary_size, "%s.%lu-%u.tmp", path, GetCurrentProcessId(), attempt);
    if (!wide_name(temporary, wide, WIDE_NAME)) break;
    handle = CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    code = GetLastError();
    if (handle == INVALID_HANDLE_VALUE && code != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    temporary[0] = '\0';
    error = code == ERROR_FILENAME_EXCED_RANGE ? ENAMETOOLONG : error_number(code);
    return nullptr;
  }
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
  if (MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  DWORD code = GetLastError();
  error = error_number(code);
  // Windows refuses to replace a file that a program holds open as it
  // refuses a read-only one: asking for the right to delete it tells which.
  if (code == ERROR_ACCESS_DENIED) {
    HANDLE probe = CreateFileW(to, DELETE_ACCESS, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
    if (probe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) error = FILE_IN_USE;
  }
  return false;
}

void system_remove(const char* path) {
  wchar_t wide[WIDE_NAME];
  if (wide_name(path, wide, WIDE_NAME)) DeleteFileW(wide);
}

}  // namespace dorva

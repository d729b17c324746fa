#include <io.h>

#include <cstdio>
#include <cstring>

#include "platform/files/file_place.h"
#include "platform/process/system_win32.h"
#include "platform/process/wide_name_win32.h"

namespace dorva {
namespace {

// The volume and file ID of the file a name ends at; "-" is the open
// stream. A console, a device or a folder is no file to keep.
bool identity(const char* path, DashStream dash, BY_HANDLE_FILE_INFORMATION& information) {
  if (std::strcmp(path, "-") == 0) {
    // The C library's stream, which a redirection within the run follows too.
    auto stream = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(dash == DashStream::INPUT ? stdin : stdout)));
    return stream != nullptr && stream != INVALID_HANDLE_VALUE && GetFileType(stream) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(stream, &information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }
  wchar_t wide[WIDE_NAME];
  if (!wide_name(path, wide, WIDE_NAME)) return false;
  // No access asked, every sharing allowed: a file another program holds is
  // looked at all the same; a folder opens only with backup semantics.
  HANDLE file = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
               (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(file);
  return known;
}

}  // namespace

bool device_name_refused(const char* path, FileUse use) { return windows_device_name(path, use); }

bool same_file(const char* first, DashStream first_dash, const char* second, DashStream second_dash) {
  BY_HANDLE_FILE_INFORMATION one{};
  BY_HANDLE_FILE_INFORMATION other{};
  return identity(first, first_dash, one) && identity(second, second_dash, other) &&
         one.dwVolumeSerialNumber == other.dwVolumeSerialNumber && one.nFileIndexHigh == other.nFileIndexHigh &&
         one.nFileIndexLow == other.nFileIndexLow;
}

}  // namespace dorva

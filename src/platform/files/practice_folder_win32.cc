#include <cstdio>
#include <cwchar>

#include "platform/files/practice_folder.h"
#include "platform/process/system_win32.h"
// After <windows.h>, which it needs.
#include <shlobj.h>

namespace dorva {

bool enter_practice_folder(char* reason, std::size_t reason_size) {
  wchar_t folder[MAX_PATH + 8];
  // The user's own Documents folder, where it was moved to included.
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) {
    std::snprintf(reason, reason_size, "no Documents folder for this user");
    return false;
  }
  std::wcsncat(folder, L"\\dorva", 7);
  if ((!CreateDirectoryW(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) || !SetCurrentDirectoryW(folder)) {
    std::snprintf(reason, reason_size, "cannot use the practice folder Documents\\dorva (error %lu)", GetLastError());
    return false;
  }
  return true;
}

}  // namespace dorva

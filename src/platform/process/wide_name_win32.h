// A file name as the Windows wide calls take it: the UTF-8 that dorva
// holds names in, converted to UTF-16 so that every character of the name
// reaches the file system, whatever the ANSI code page.
#pragma once

#include "platform/process/system_win32.h"

namespace dorva {

// The longest name converted: MAX_PATH is the plain calls' own limit.
inline constexpr int WIDE_NAME = MAX_PATH + 64;

// false when the name is not valid UTF-8 or too long for `wide`.
inline bool wide_name(const char* name, wchar_t* wide, int size) {
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide, size) > 0;
}

}  // namespace dorva

// The system's own words for an error code, as one line of UTF-8 (its
// line end left out), for the lines that say why a file could not be made.
#pragma once

#include <cstddef>

#include "platform/process/system_win32.h"

namespace dorva {

inline void system_message(DWORD error, char* text, std::size_t size) {
  if (size == 0) return;
  text[0] = '\0';
  wchar_t wide[512];
  DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, wide, 512, nullptr);
  // The first line only, without the blanks at its end.
  for (DWORD at = 0; at < length; ++at) {
    if (wide[at] == L'\r' || wide[at] == L'\n') length = at;
  }
  while (length > 0 && wide[length - 1] == L' ') --length;
  if (length == 0) return;
  // Cut short, a piece ends between characters: the last whole ones that fit.
  int bytes = 0;
  while (length > 0) {
    bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), text, static_cast<int>(size) - 1, nullptr,
                                nullptr);
    if (bytes > 0) break;
    --length;
  }
  text[bytes > 0 ? bytes : 0] = '\0';
}

}  // namespace dorva

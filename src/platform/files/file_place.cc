#include "platform/files/file_place.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/text/language.h"

namespace dorva {
namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool named(std::string_view base, std::string_view word) {
  if (base.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (upper(base[i]) != word[i]) return false;
  }
  return true;
}

// A port's number: 1 to 9, or the superscripts ¹ ² ³ that Windows takes too.
bool port_number(std::string_view digits) {
  if (digits.size() == 1) return digits[0] >= '1' && digits[0] <= '9';
  return digits == "\xC2\xB9" || digits == "\xC2\xB2" || digits == "\xC2\xB3";
}

}  // namespace

void file_reason(int code, char* text, std::size_t size) {
  const char* words = code == FILE_IN_USE        ? tr("in use by another program")
                      : code == FILE_DEVICE_NAME ? tr("a device name of Windows, not a file")
                                                 : std::strerror(code);
  std::snprintf(text, size, "%s", words);
}

bool windows_device_name(const char* path, FileUse use) {
  std::string_view name = path;
  std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // A drive's letter before the name ("C:aux") is no part of it.
  if (name.size() >= 2 && name[1] == ':' && upper(name[0]) >= 'A' && upper(name[0]) <= 'Z') name.remove_prefix(2);
  // Windows reads the device's name up to an extension or a colon, and
  // drops the blanks at its end: "aux.txt", "COM1:", "prn .log".
  std::string_view base = name.substr(0, name.find_first_of(".:"));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  if (named(base, "AUX") || named(base, "PRN")) return true;
  if (named(base, "CON")) return use == FileUse::READ;
  if (base.size() < 4) return false;
  std::string_view word = base.substr(0, 3);
  return (named(word, "COM") || named(word, "LPT")) && port_number(base.substr(3));
}

}  // namespace dorva

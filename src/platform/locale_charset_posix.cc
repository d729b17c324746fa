#include "platform/locale_charset_posix.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/utf8.h"

namespace dorva {
namespace {

// The C and POSIX locales name ASCII; their users sit at UTF-8 terminals
// (over ssh, in scripts), so those keep UTF-8.
bool keeps_utf8(const char* codeset) {
  return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
}

// The character of one byte of the set, or -1 when it stands for none.
std::int32_t character_of(iconv_t to_utf8, std::uint8_t byte) {
  iconv(to_utf8, nullptr, nullptr, nullptr, nullptr);
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char* in_at = in;
  char* out_at = out;
  std::size_t in_left = 1;
  std::size_t out_left = sizeof out;
  if (iconv(to_utf8, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) return -1;
  int length = static_cast<int>(out_at - out);
  if (in_left != 0 || length == 0) return -1;
  Utf8Read read = utf8_read(reinterpret_cast<const std::uint8_t*>(out), length);
  if (read.length != length) return -1;
  return static_cast<std::int32_t>(read.code_point);
}

}  // namespace

void read_locale_charset(TerminalCharset& charset) {
  charset = utf8_charset();
  char codeset[64] = "";
  bool single_byte = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    std::strncat(codeset, nl_langinfo(CODESET), sizeof codeset - 1);
    single_byte = MB_CUR_MAX == 1;
  }
  // Nothing else in the program may follow the locale (case rules, say).
  std::setlocale(LC_CTYPE, "C");
  if (!single_byte || keeps_utf8(codeset)) return;
  iconv_t to_utf8 = iconv_open("UTF-8", codeset);
  if (to_utf8 == reinterpret_cast<iconv_t>(-1)) return;
  std::int32_t characters[256];
  for (int byte = 0; byte < 256; ++byte) characters[byte] = character_of(to_utf8, static_cast<std::uint8_t>(byte));
  iconv_close(to_utf8);
  for (int byte = 0x20; byte <= 0x7E; ++byte) {
    if (characters[byte] != byte) return;  // not ASCII underneath: not a set for the screen
  }
  build_byte_charset(charset, characters);
}

}  // namespace dorva

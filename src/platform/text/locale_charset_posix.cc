#include "platform/text/locale_charset_posix.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/text/utf8.h"

namespace dorva {
namespace {

// The C and POSIX locales name ASCII; their users sit at UTF-8 terminals
// (over ssh, in scripts), so those keep UTF-8.
bool keeps_utf8(const char* codeset) {
  return codeset[0] == '\0' || std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
}

constexpr std::int32_t NONE = -1;
constexpr std::int32_t INCOMPLETE = -2;  // the byte begins a longer character

// The character of one byte of the set: NONE when it stands for none,
// INCOMPLETE when it needs more bytes.
std::int32_t character_of(iconv_t to_utf8, std::uint8_t byte) {
  iconv(to_utf8, nullptr, nullptr, nullptr, nullptr);
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char* in_at = in;
  char* out_at = out;
  std::size_t in_left = 1;
  std::size_t out_left = sizeof out;
  if (iconv(to_utf8, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
    return errno == EINVAL ? INCOMPLETE : NONE;
  }
  int length = static_cast<int>(out_at - out);
  if (in_left != 0 || length == 0) return NONE;
  Utf8Read read = utf8_read(reinterpret_cast<const std::uint8_t*>(out), length);
  if (read.length != length) return NONE;
  return static_cast<std::int32_t>(read.code_point);
}

}  // namespace

bool charset_of_codeset(TerminalCharset& charset, const char* codeset) {
  iconv_t to_utf8 = iconv_open("UTF-8", codeset);
  // iconv_open reports a failure as (iconv_t)-1. NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (to_utf8 == reinterpret_cast<iconv_t>(-1)) return false;
  std::int32_t characters[256];
  bool one_byte_each = true;
  for (int byte = 0; byte < 256; ++byte) {
    characters[byte] = character_of(to_utf8, static_cast<std::uint8_t>(byte));
    if (characters[byte] == INCOMPLETE) one_byte_each = false;
  }
  iconv_close(to_utf8);
  if (!one_byte_each) return false;
  for (int byte = 0x20; byte <= 0x7E; ++byte) {
    if (characters[byte] != byte) return false;
  }
  build_byte_charset(charset, characters);
  return true;
}

void read_locale_charset(TerminalCharset& charset) {
  charset = utf8_charset();
  char codeset[64] = "";
  if (std::setlocale(LC_CTYPE, "") != nullptr) (void)std::snprintf(codeset, sizeof codeset, "%s", nl_langinfo(CODESET));
  // Nothing else in the program follows the locale (the case of letters, say).
  std::setlocale(LC_CTYPE, "C");
  if (!keeps_utf8(codeset)) (void)charset_of_codeset(charset, codeset);
}

}  // namespace dorva

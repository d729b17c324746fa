/*
 * Takes the character set from the environment's locale for one query, then sets LC_CTYPE to "C",
 * whatever it was before.
 */
#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "platform/text/block_characters.h"

namespace dorva {

bool block_characters_shown() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const char* set = ::nl_langinfo(CODESET);
  bool utf8 = set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

}  // namespace dorva

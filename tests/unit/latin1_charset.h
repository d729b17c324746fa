// ISO-8859-1 for the tests of the terminal's character set: every byte is
// the character of the same number.
#pragma once

#include <cstdint>

#include "platform/text/terminal_charset.h"

namespace dorva {

struct Latin1 {
  std::int32_t characters[256];
  TerminalCharset charset;

  Latin1() : characters{}, charset{} {
    for (int byte = 0; byte < 256; ++byte) characters[byte] = byte;
    build_byte_charset(charset, characters);
  }
};

}  // namespace dorva

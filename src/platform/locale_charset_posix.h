// The character set that the locale names for the terminal (LC_ALL,
// LC_CTYPE, LANG), read once at start-up. Only the POSIX build has it: the
// Windows console takes UTF-16 cells, whatever the code page.
#pragma once

#include "platform/terminal_charset.h"

namespace dorva {

// UTF-8 when the locale names UTF-8, names none (the C or POSIX locale, or
// one that is not installed) or names a multi-byte set other than UTF-8;
// otherwise its 8-bit set, each byte's character found with iconv. The
// program itself goes on in the C locale.
void read_locale_charset(TerminalCharset& charset);

}  // namespace dorva

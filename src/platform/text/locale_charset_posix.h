// The character set that the locale names for the terminal (LC_ALL,
// LC_CTYPE, LANG), read once at start-up. Only the POSIX build has it: the
// Windows console takes UTF-16 cells, whatever the code page.
#pragma once

#include "platform/text/terminal_charset.h"

namespace dorva {

// UTF-8 when the locale names UTF-8, names none (the C or POSIX locale, or
// one that is not installed) or names a set that charset_of_codeset cannot
// take; otherwise that set. The program itself goes on in the C locale.
void read_locale_charset(TerminalCharset& charset);

// The 8-bit set of that name (as iconv names it), each byte's character
// found with iconv; false, leaving `charset` alone, for a set that iconv does
// not know, a multi-byte set, or one that is not ASCII from 20h to 7Eh.
bool charset_of_codeset(TerminalCharset& charset, const char* codeset);

}  // namespace dorva

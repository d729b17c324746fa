// The commands' texts in the user's language, through gettext's catalogues
// (po/): Italian for an Italian locale, English for any other. The texts are
// written in English and looked up when they are shown. In the C and POSIX
// locales (scripts, tests, ssh) help, options and error lines stay as written
// and the sheets and the progress are Italian, as they always were. The
// dialogue never calls these: its screens are Italian and fixed.
//
// POSIX: libc's gettext, the catalogues in ../share/locale beside the
// binary's directory (or in $TEXTDOMAINDIR). Windows: the catalogues compiled
// into dorva.exe, the language from LANGUAGE, LC_ALL, LC_MESSAGES or LANG as
// gettext reads them, else the user's language of the Windows interface.
#pragma once

namespace dorva {

// Reads the user's language; called once when a command starts. Until then
// every text is as in the C locale.
void choose_language();

// A text of a command's help, options or error lines.
const char* tr(const char* text);

// A text of a sheet or of the progress: Italian in the C and POSIX locales.
const char* tr_sheet(const char* text);

// Mark a text for the catalogues where it is defined, to be looked up with
// tr or tr_sheet where it is shown.
constexpr const char* tr_noop(const char* text) { return text; }
constexpr const char* tr_sheet_noop(const char* text) { return text; }

}  // namespace dorva

// The message catalogues that dorva carries inside it, compiled by msgfmt from
// po/*.po and turned into byte tables at build time, and the reading of the
// user's language from the locale's settings. Windows has no gettext of its
// own, so dorva.exe looks its texts up here; on POSIX the C and POSIX locales
// take the sheet's Italian from here, with no catalogue file to open.
#pragma once

#include <cstddef>

namespace dorva {

// A compiled catalogue: the bytes of a .mo file.
struct Catalogue {
  const unsigned char* bytes;
  std::size_t size;
};

// Made at build time from po/it.po and po/en.po.
extern const Catalogue ITALIAN_CATALOGUE;
extern const Catalogue ENGLISH_CATALOGUE;

// The translation of `text` in the catalogue; nullptr when the catalogue has
// none (or is not a catalogue).
const char* catalogue_text(Catalogue catalogue, const char* text);

enum class Language {
  C_TEXTS,  // the C or POSIX locale: the texts as written, the sheet's Italian
  ITALIAN,
  ENGLISH,
};

// The name of the messages' locale as the environment sets it: LC_ALL,
// LC_MESSAGES or LANG, the first that is set and not empty; nullptr when none
// is.
const char* locale_in_environment();

// Whether a locale's name is the C or the POSIX locale, with or without a
// character set (C.UTF-8); no name, or an empty one, is the C locale too.
bool names_c_locale(const char* name);

// The language of the commands' texts, as gettext chooses it: the C and POSIX
// locales keep the texts as written and ignore `languages`; otherwise the
// first of the colon-separated `languages` (LANGUAGE, when set and not empty)
// or else the locale's own language that has a catalogue, Italian or English.
// A language without a catalogue gets English.
Language language_of(const char* locale_name, const char* languages);

}  // namespace dorva

// The lean set of the Windows API; this file uses only the user's language.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>

#include "platform/text/catalogue.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

Language chosen = Language::C_TEXTS;

// The locale's name as gettext reads it on Windows: LC_ALL, LC_MESSAGES or
// LANG, else the language of the user's Windows interface.
const char* locale_name() {
  if (const char* name = locale_in_environment()) return name;
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_ITALIAN ? "it" : "en";
}

const char* looked_up(Catalogue catalogue, const char* text) {
  const char* found = catalogue_text(catalogue, text);
  return found != nullptr ? found : text;
}

}  // namespace

void choose_language() { chosen = language_of(locale_name(), std::getenv("LANGUAGE")); }

const char* tr(const char* text) {
  if (chosen == Language::ITALIAN) return looked_up(ITALIAN_CATALOGUE, text);
  if (chosen == Language::ENGLISH) return looked_up(ENGLISH_CATALOGUE, text);
  return text;
}

const char* tr_sheet(const char* text) {
  return looked_up(chosen == Language::ENGLISH ? ENGLISH_CATALOGUE : ITALIAN_CATALOGUE, text);
}

}  // namespace dorva

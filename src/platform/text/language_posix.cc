#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/text/catalogue.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

constexpr char DOMAIN[] = "dorva";

bool use_gettext = false;

// The catalogues' directory: $TEXTDOMAINDIR, else share/locale beside the
// directory of the binary (/usr/bin/dorva reads /usr/share/locale), so that an
// install into any prefix finds its own.
void bind_catalogues() {
  const char* asked = std::getenv("TEXTDOMAINDIR");
  if (asked != nullptr && asked[0] != '\0') {
    bindtextdomain(DOMAIN, asked);
    return;
  }
  static char directory[4096];
  ssize_t length = ::readlink("/proc/self/exe", directory, sizeof directory - 32);
  if (length <= 0) return;
  directory[length] = '\0';
  char* last_slash = std::strrchr(directory, '/');
  if (last_slash == nullptr) return;
  std::strcpy(last_slash, "/../share/locale");
  bindtextdomain(DOMAIN, directory);
}

}  // namespace

void choose_language() {
  // A locale that is not generated here fails setlocale: its name still
  // says whether the user asked for C.
  const char* name = std::setlocale(LC_MESSAGES, "");
  if (names_c_locale(name != nullptr ? name : locale_in_environment())) return;
  bind_catalogues();
  // The texts are written as UTF-8 whatever the locale's character set, as
  // the sheet and the names of files are.
  bind_textdomain_codeset(DOMAIN, "UTF-8");
  use_gettext = true;
}

const char* tr(const char* text) { return use_gettext ? dgettext(DOMAIN, text) : text; }

const char* tr_sheet(const char* text) {
  if (use_gettext) return dgettext(DOMAIN, text);
  const char* italian = catalogue_text(ITALIAN_CATALOGUE, text);
  return italian != nullptr ? italian : text;
}

}  // namespace dorva

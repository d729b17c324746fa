/*
 * Builds small gettext catalogues in memory and checks that texts are found in them, that damaged
 * ones give nullptr, and that the locale and language list choose the right language. mo_file lays
 * out the bytes and look_up wraps them in a Catalogue for catalogue_text. The language cases need
 * no catalogue bytes.
 */
#include "platform/text/catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dorva {
namespace {

// A .mo file of the given pairs, laid out as msgfmt lays it out (originals in
// strcmp's order), in either byte order.
std::vector<unsigned char> mo_file(const std::vector<std::pair<std::string, std::string>>& pairs, bool swapped) {
  std::vector<unsigned char> bytes;
  // Writes a 32-bit value byte by byte, so the result does not depend on the machine's own order:
  // 0x950412de becomes DE 12 04 95, or 95 04 12 DE when swapped.
  auto put = [&](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      int shift = swapped ? 24 - 8 * i : 8 * i;
      bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
  };
  auto count = static_cast<std::uint32_t>(pairs.size());
  // The header is seven 32-bit words, 28 bytes, and each table entry is a length and an offset, 8
  // bytes. With two pairs the tables start at 28 and 44 and the strings at 60.
  std::uint32_t originals = 28;
  std::uint32_t translations = originals + 8 * count;
  std::uint32_t strings = translations + 8 * count;
  put(0x950412de);
  put(0);
  put(count);
  put(originals);
  put(translations);
  // A hash table of size 0 means there is none, so a lookup has only the sorted originals to go
  // by. The pairs are not sorted here; the caller must pass them in order.
  put(0);
  put(strings);
  std::string text;
  std::vector<std::uint32_t> table;
  // All the originals go before all the translations, in the table and in the text alike, which
  // lets one running text size give every offset. For apple/mela and pear/pera the strings fall at
  // 60, 66, 71 and 76.
  for (int side = 0; side < 2; ++side) {
    for (const auto& pair : pairs) {
      const std::string& s = side == 0 ? pair.first : pair.second;
      // The length leaves out the closing NUL, which is still written after each string.
      table.push_back(static_cast<std::uint32_t>(s.size()));
      table.push_back(strings + static_cast<std::uint32_t>(text.size()));
      text += s;
      text += '\0';
    }
  }
  for (std::uint32_t value : table) put(value);
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

const char* look_up(const std::vector<unsigned char>& mo, const char* text) {
  return catalogue_text(Catalogue{mo.data(), mo.size()}, text);
}

TEST(CatalogueText, FindsEachTextInEitherByteOrder) {
  for (bool swapped : {false, true}) {
    std::vector<unsigned char> mo =
        mo_file({{"", "header"}, {"apple", "mela"}, {"cherry", "ciliegia"}, {"pear", "pera"}}, swapped);
    EXPECT_STREQ(look_up(mo, "apple"), "mela") << swapped;
    EXPECT_STREQ(look_up(mo, "cherry"), "ciliegia") << swapped;
    EXPECT_STREQ(look_up(mo, "pear"), "pera") << swapped;
    // banana would sort between two entries and zucchini after the last, so a miss is tried both
    // inside the table and past its end.
    EXPECT_EQ(look_up(mo, "banana"), nullptr) << swapped;
    EXPECT_EQ(look_up(mo, "zucchini"), nullptr) << swapped;
  }
}

TEST(CatalogueText, AnEmptyTranslationIsNone) {
  std::vector<unsigned char> mo = mo_file({{"apple", ""}}, false);
  EXPECT_EQ(look_up(mo, "apple"), nullptr);
}

// Bytes that are not a whole catalogue give no text and read nothing outside
// themselves (the sanitizer build sees any read past the end).
TEST(CatalogueText, ACutOrForeignCatalogueGivesNothing) {
  std::vector<unsigned char> mo = mo_file({{"apple", "mela"}, {"pear", "pera"}}, false);
  // Every length short of the whole is tried. pera is the last string, so even the cut that loses
  // only its closing NUL must give nothing.
  for (std::size_t size = 0; size < mo.size(); ++size) {
    std::vector<unsigned char> cut(mo.begin(), mo.begin() + static_cast<std::ptrdiff_t>(size));
    const char* found = look_up(cut, "pear");
    EXPECT_EQ(found, nullptr) << size;
  }
  std::vector<unsigned char> foreign = mo;
  // One flipped bit in the magic number makes it match neither byte order.
  foreign[0] ^= 1;
  EXPECT_EQ(look_up(foreign, "apple"), nullptr);
  EXPECT_EQ(catalogue_text(Catalogue{nullptr, 0}, "apple"), nullptr);
}

TEST(CatalogueLanguage, FollowsTheLocaleAndLanguageAsGettextDoes) {
  struct Case {
    const char* locale;
    const char* languages;
    Language expected;
  };
  // The list is read left to right and the first language with a catalogue wins: de:fr:it gives
  // Italian, de:en_US:it English. Empty entries are skipped, and an empty list leaves the choice
  // to the locale. A list with no match gives English even under an Italian locale, as ita:eng
  // shows. Ca_ES and CC make sure that a leading C alone is not taken for the C locale.
  const Case cases[] = {
      {nullptr, nullptr, Language::C_TEXTS},
      {"", "it", Language::C_TEXTS},
      {"C", nullptr, Language::C_TEXTS},
      {"POSIX", nullptr, Language::C_TEXTS},
      {"C.UTF-8", "it", Language::C_TEXTS},  // LANGUAGE is not read in the C locale
      {"POSIX.utf8", nullptr, Language::C_TEXTS},
      {"it_IT.UTF-8", nullptr, Language::ITALIAN},
      {"it_CH", "", Language::ITALIAN},
      {"it", nullptr, Language::ITALIAN},
      {"IT_it.ISO-8859-1", nullptr, Language::ITALIAN},
      {"it_IT@euro", nullptr, Language::ITALIAN},
      {"en_GB.UTF-8", nullptr, Language::ENGLISH},
      {"de_DE.UTF-8", nullptr, Language::ENGLISH},  // no catalogue: English
      {"Ca_ES", nullptr, Language::ENGLISH},
      {"CC", nullptr, Language::ENGLISH},
      {"it_IT.UTF-8", "en", Language::ENGLISH},
      {"de_DE.UTF-8", "de:fr:it", Language::ITALIAN},
      {"it_IT.UTF-8", "de:en_US:it", Language::ENGLISH},
      {"en_US.UTF-8", "de::it_IT", Language::ITALIAN},
      {"it_IT.UTF-8", "ita:eng", Language::ENGLISH},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(language_of(c.locale, c.languages), c.expected)
        << (c.locale != nullptr ? c.locale : "(none)") << " / " << (c.languages != nullptr ? c.languages : "(none)");
  }
}

}  // namespace
}  // namespace dorva

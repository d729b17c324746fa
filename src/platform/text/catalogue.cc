/*
 * Looks texts up in a .mo catalogue held in memory and works out the language from locale names.
 * catalogue_text checks the magic number, which also tells the byte order, then searches the
 * sorted originals by halves and takes the translation with the same index. MoReader checks the
 * bounds of its reads, so a damaged catalogue gives nullptr or a wrong match, not a read past its
 * end. The strings returned point into the catalogue's own bytes.
 */
#include "platform/text/catalogue.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace dorva {
namespace {

constexpr std::uint32_t MO_MAGIC = 0x950412de;
constexpr std::uint32_t MO_MAGIC_SWAPPED = 0xde120495;

struct MoReader {
  Catalogue catalogue;
  bool swapped;

  // The 32-bit word at `offset`, or 0 past the end.
  std::uint32_t word(std::size_t offset) const {
    // Comparing the offset first keeps the unsigned subtraction from wrapping. With a size of 100,
    // offset 96 is the last that passes.
    if (offset > catalogue.size || catalogue.size - offset < 4) return 0;
    std::uint32_t value = 0;
    std::memcpy(&value, catalogue.bytes + offset, sizeof value);
    if (swapped) value = __builtin_bswap32(value);
    return value;
  }

  // String `index` of the table at `table`: nullptr unless it lies inside the
  // catalogue and ends with its NUL.
  const char* string(std::uint32_t table, std::uint32_t index) const {
    // An entry is 8 bytes, the length and then the offset, so index 3 starts 24 bytes into the
    // table.
    std::size_t entry = table + std::size_t{8} * index;
    std::size_t length = word(entry);
    std::size_t offset = word(entry + 4);
    // Equality fails too, as the NUL needs one byte after the text.
    if (offset >= catalogue.size || catalogue.size - offset <= length) return nullptr;
    if (catalogue.bytes[offset + length] != 0) return nullptr;
    return reinterpret_cast<const char*>(catalogue.bytes + offset);
  }
};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the language entry (it, it_IT, it_IT.UTF-8, it@euro) is of the
// two-letter language `code`.
bool is_language(const char* entry, std::size_t length, const char* code) {
  std::size_t letters = 0;
  while (letters < length && is_letter(entry[letters])) ++letters;
  // it_IT stops at the underscore with 2 letters and matches; ita has 3 and does not. Setting bit
  // 0x20 makes a capital letter small.
  return letters == 2 && (entry[0] | 0x20) == code[0] && (entry[1] | 0x20) == code[1];
}

}  // namespace

const char* catalogue_text(Catalogue catalogue, const char* text) {
  if (catalogue.bytes == nullptr || catalogue.size < 28) return nullptr;
  std::uint32_t magic = 0;
  std::memcpy(&magic, catalogue.bytes, sizeof magic);
  if (magic != MO_MAGIC && magic != MO_MAGIC_SWAPPED) return nullptr;
  MoReader mo{catalogue, magic == MO_MAGIC_SWAPPED};
  std::uint32_t count = mo.word(8);
  std::uint32_t originals = mo.word(12);
  std::uint32_t translations = mo.word(16);
  // msgfmt writes the original texts in strcmp's order.
  std::uint32_t low = 0;
  std::uint32_t high = count;
  while (low < high) {
    std::uint32_t middle = low + (high - low) / 2;
    const char* original = mo.string(originals, middle);
    if (original == nullptr) return nullptr;
    int order = std::strcmp(original, text);
    if (order == 0) {
      const char* translation = mo.string(translations, middle);
      // An empty translation counts as none, so the caller gets nullptr rather than a blank text.
      return translation != nullptr && translation[0] != '\0' ? translation : nullptr;
    }
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}

const char* locale_in_environment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return nullptr;
}

bool names_c_locale(const char* name) {
  if (name == nullptr || name[0] == '\0') return true;
  for (const char* c_name : {"C", "POSIX"}) {
    std::size_t length = std::strlen(c_name);
    if (std::strncmp(name, c_name, length) == 0 && (name[length] == '\0' || name[length] == '.')) return true;
  }
  return false;
}

Language language_of(const char* locale_name, const char* languages) {
  if (names_c_locale(locale_name)) return Language::C_TEXTS;
  // With locale de_DE and languages de:it, de passes neither test below and it then gives ITALIAN.
  const char* list = languages != nullptr && languages[0] != '\0' ? languages : locale_name;
  while (*list != '\0') {
    const char* colon = std::strchr(list, ':');
    std::size_t length = colon != nullptr ? static_cast<std::size_t>(colon - list) : std::strlen(list);
    if (is_language(list, length, "it")) return Language::ITALIAN;
    if (is_language(list, length, "en")) return Language::ENGLISH;
    list += length;
    if (*list == ':') ++list;
  }
  return Language::ENGLISH;
}

}  // namespace dorva

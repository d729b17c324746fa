#include "commands/option_reader.h"

#include <cstring>

#include "platform/process/command_words.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

OptionItem refused(const char* argument, const char* why) {
  return OptionItem{OptionItemKind::REFUSED, -1, nullptr, argument, why};
}

bool is_help(const char* word) {
  return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0 ||
         (SYSTEM_HELP_SWITCH != nullptr && std::strcmp(word, SYSTEM_HELP_SWITCH) == 0);
}

// The entry whose name `word` is, whole or before an '='; -1 when none.
int find_option(const char* word, const OptionSpec* table, std::size_t count, const char*& after_equals) {
  const char* equals = std::strchr(word, '=');
  std::size_t length = equals != nullptr ? static_cast<std::size_t>(equals - word) : std::strlen(word);
  for (std::size_t i = 0; i < count; ++i) {
    if (std::strlen(table[i].name) == length && std::strncmp(word, table[i].name, length) == 0) {
      after_equals = equals != nullptr ? equals + 1 : nullptr;
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

OptionReader option_reader_start(int argc, const char* const* argv) { return OptionReader{argc, argv, 1, false}; }

OptionItem read_option(OptionReader& reader, const OptionSpec* table, std::size_t count) {
  if (reader.next >= reader.argc) return OptionItem{OptionItemKind::END, -1, nullptr, nullptr, nullptr};
  const char* word = reader.argv[reader.next++];
  if (reader.options_ended || word[0] != '-' || word[1] == '\0') {
    if (!reader.options_ended && is_help(word)) return OptionItem{OptionItemKind::HELP, -1, nullptr, word, nullptr};
    return OptionItem{OptionItemKind::OPERAND, -1, word, word, nullptr};
  }
  if (std::strcmp(word, "--") == 0) {
    reader.options_ended = true;
    return read_option(reader, table, count);
  }
  if (is_help(word)) return OptionItem{OptionItemKind::HELP, -1, nullptr, word, nullptr};
  const char* value = nullptr;
  int option = find_option(word, table, count, value);
  if (option < 0) return refused(word, tr("is not an option of this command"));
  if (table[option].value == OptionValue::NONE) {
    if (value != nullptr) return refused(word, tr("takes no value"));
    return OptionItem{OptionItemKind::OPTION, option, nullptr, word, nullptr};
  }
  if (value == nullptr) {
    if (reader.next >= reader.argc) return refused(word, tr("wants a value"));
    value = reader.argv[reader.next++];
  }
  return OptionItem{OptionItemKind::OPTION, option, value, word, nullptr};
}

}  // namespace dorva

/*
 * Turns a command's argv into items, one a call, and words the refusals. read_option moves
 * reader.next past what it takes, so that index and options_ended are the whole state of a pass.
 * An item only points into argv, the option table or a message; no text is copied until
 * say_refusal fills a Refusal. take_operand and read_number_value then check an item for the
 * command, and write to `why` only when they return false.
 */
#include "commands/option_reader.h"

#include <cstdio>
#include <cstring>

#include "commands/option_number.h"
#include "platform/process/command_words.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

OptionItem refused(const char* argument, const char* why) {
  return OptionItem{OptionItemKind::REFUSED, -1, nullptr, argument, why};
}

// SYSTEM_HELP_SWITCH may be null, which strcmp must not be given, so it is tested first.
bool is_help(const char* word) {
  return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0 ||
         (SYSTEM_HELP_SWITCH != nullptr && std::strcmp(word, SYSTEM_HELP_SWITCH) == 0);
}

// The entry whose name `word` is, whole or before an '='; -1 when none.
int find_option(const char* word, const OptionEntry* table, std::size_t count, const char*& after_equals) {
  const char* equals = std::strchr(word, '=');
  // For "--wpm=25" the name is the 5 bytes before the '='; without one it is the whole word.
  std::size_t length = equals != nullptr ? static_cast<std::size_t>(equals - word) : std::strlen(word);
  for (std::size_t i = 0; i < count; ++i) {
    // The equal lengths are what rule out a prefix: strncmp alone would let "--w" match "--wpm".
    if (std::strlen(table[i].name) == length && std::strncmp(word, table[i].name, length) == 0) {
      // "--wpm=" leaves an empty string here, not null, so it counts as a value that was given.
      after_equals = equals != nullptr ? equals + 1 : nullptr;
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

OptionReader option_reader_start(int argc, const char* const* argv) { return OptionReader{argc, argv, 1, false}; }

OptionItem read_option(OptionReader& reader, const OptionEntry* table, std::size_t count) {
  if (reader.next >= reader.argc) return OptionItem{OptionItemKind::END, -1, nullptr, nullptr, nullptr};
  const char* word = reader.argv[reader.next++];
  // An empty argument already stops at the first byte and is an operand; word[1] is read only
  // after a '-'.
  if (reader.options_ended || word[0] != '-' || word[1] == '\0') {
    // Help is looked for here too because the system's switch may start without a dash, as "/?"
    // does. After "--" it is a plain operand.
    if (!reader.options_ended && is_help(word)) return OptionItem{OptionItemKind::HELP, -1, nullptr, word, nullptr};
    return OptionItem{OptionItemKind::OPERAND, -1, word, word, nullptr};
  }
  if (std::strcmp(word, "--") == 0) {
    reader.options_ended = true;
    // This goes one level deep at most: options_ended is now set, so the next call ends at END or
    // OPERAND, even for a second "--".
    return read_option(reader, table, count);
  }
  if (is_help(word)) return OptionItem{OptionItemKind::HELP, -1, nullptr, word, nullptr};
  const char* value = nullptr;
  int index = find_option(word, table, count, value);
  if (index < 0) return refused(word, tr("unknown option '%s'"));
  const OptionEntry& entry = table[index];
  if (entry.value == OptionValue::NONE) {
    if (value != nullptr) return refused(word, tr("'%s' takes no value"));
    return OptionItem{OptionItemKind::OPTION, entry.id, nullptr, entry.name, nullptr};
  }
  if (value == nullptr) {
    if (reader.next >= reader.argc) return refused(entry.name, tr("%s wants a value"));
    // The next argument is taken whatever it looks like: "--sheet --json" makes "--json" the
    // value, and it is not read again as an option.
    value = reader.argv[reader.next++];
  }
  return OptionItem{OptionItemKind::OPTION, entry.id, value, entry.name, nullptr};
}

}  // namespace dorva

namespace dorva {
namespace {

// An argument as a refusal shows it: a control byte as '?', at most 60 bytes.
void shown(const char* argument, char (&out)[64]) {
  std::size_t length = 0;
  for (const char* byte = argument; *byte != '\0' && length < 60; ++byte) {
    unsigned char code = static_cast<unsigned char>(*byte);
    out[length++] = code < 0x20 || code == 0x7F ? '?' : *byte;
  }
  out[length] = '\0';
}

}  // namespace

void say_refusal(Refusal& out, const char* format, const char* first, const char* second, const char* third,
                 const char* fourth) {
  char a[64];
  char b[64];
  char c[64];
  char d[64];
  // Words the caller left out are empty strings, and snprintf ignores arguments that the format
  // has no %s for.
  shown(first, a);
  shown(second, b);
  shown(third, c);
  shown(fourth, d);
  // The formats are the house's own (or their translations), each with at
  // most four words to show.
  std::snprintf(out.text, sizeof out.text, format, a, b, c, d);
}

void say_refused_item(Refusal& out, const OptionItem& item) { say_refusal(out, item.why, item.argument); }

bool take_operand(const OptionItem& item, const char*& slot, Refusal& why) {
  if (slot == nullptr) {
    slot = item.value;
    return true;
  }
  say_refusal(why, tr("unexpected argument '%s'"), item.value);
  return false;
}

bool read_number_value(const OptionItem& item, unsigned low, unsigned high, unsigned& value, Refusal& why) {
  if (read_option_number(item.value, low, high, value)) return true;
  // The bounds become text first because say_refusal takes only strings. `value` is left as it was
  // when the number is refused.
  char lowest[16];
  char highest[16];
  std::snprintf(lowest, sizeof lowest, "%u", low);
  std::snprintf(highest, sizeof highest, "%u", high);
  say_refusal(why, tr("%s wants a whole number from %s to %s, not '%s'"), item.argument, lowest, highest, item.value);
  return false;
}

}  // namespace dorva

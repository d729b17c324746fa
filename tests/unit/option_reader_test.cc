#include "commands/option_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorva {
namespace {

constexpr OptionSpec TABLE[] = {
    {"--wpm", OptionValue::REQUIRED},
    {"--json", OptionValue::NONE},
    {"--wpm-max", OptionValue::REQUIRED},
};

// Each item of a command line, written as one word: "wpm=25", "operand=F",
// "help", "refused=ARG: WHY".
std::vector<std::string> items_of(std::vector<const char*> words) {
  words.insert(words.begin(), "cmd");
  OptionReader reader = option_reader_start(static_cast<int>(words.size()), words.data());
  std::vector<std::string> items;
  for (;;) {
    OptionItem item = read_option(reader, TABLE);
    switch (item.kind) {
      case OptionItemKind::END: return items;
      case OptionItemKind::OPTION:
        items.push_back(std::string(TABLE[item.option].name + 2) + "=" + (item.value ? item.value : "(none)"));
        break;
      case OptionItemKind::OPERAND: items.push_back(std::string("operand=") + item.value); break;
      case OptionItemKind::HELP: items.push_back("help"); break;
      case OptionItemKind::REFUSED:
        items.push_back(std::string("refused=") + item.argument + ": " + item.why);
        return items;
    }
  }
}

struct Case {
  std::vector<const char*> words;
  std::vector<std::string> items;
};

TEST(OptionReaderForms, EachFormReadsAsGnuToolsReadIt) {
  const Case cases[] = {
      {{"--wpm", "25", "F"}, {"wpm=25", "operand=F"}},
      {{"--wpm=25", "F"}, {"wpm=25", "operand=F"}},
      {{"--wpm=", "F"}, {"wpm=", "operand=F"}},
      {{"--wpm", "--json"}, {"wpm=--json"}},
      {{"--json", "-", "C"}, {"json=(none)", "operand=-", "operand=C"}},
      {{"--", "--json", "-h"}, {"operand=--json", "operand=-h"}},
      {{"F", "--json", "C"}, {"operand=F", "json=(none)", "operand=C"}},
      {{"--wpm-max", "30"}, {"wpm-max=30"}},
      {{"-h"}, {"help"}},
      {{"F", "--help"}, {"operand=F", "help"}},
  };
  for (const Case& c : cases) EXPECT_EQ(items_of(c.words), c.items) << c.words[0];
}

TEST(OptionReaderRefusals, NamesTheArgumentAndWhy) {
  const Case cases[] = {
      {{"--wp", "25"}, {"refused=--wp: is not an option of this command"}},
      {{"--wpmx=3"}, {"refused=--wpmx=3: is not an option of this command"}},
      {{"-x"}, {"refused=-x: is not an option of this command"}},
      {{"--json=yes"}, {"refused=--json=yes: takes no value"}},
      {{"F", "--wpm"}, {"operand=F", "refused=--wpm: wants a value"}},
  };
  for (const Case& c : cases) EXPECT_EQ(items_of(c.words), c.items) << c.words[0];
}

}  // namespace
}  // namespace dorva

/*
 * Runs short command lines through the option reader, against a small table of its own, and
 * compares what comes out with the items expected. items_of starts a reader, calls read_option
 * until it reports the end or a refusal, and writes each item as one word. The number test steps
 * the reader by hand instead, because read_number_value works on the item just read.
 */
#include "commands/option_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorva {
namespace {

// The option numbers are neither in order nor the entries' positions, so a reader that gave back
// an index would show. "--wpm" also begins "--wpm-max": the whole name must match for "--wpm-max
// 30" to come out as 9 and not as 7.
constexpr OptionEntry TABLE[] = {
    {"--wpm", OptionValue::REQUIRED, 7},
    {"--json", OptionValue::NONE, 3},
    {"--wpm-max", OptionValue::REQUIRED, 9},
};

// Each item of a command line, written as one word: "7-wpm=25", "operand=F",
// "help", "refused=ARG: WHY".
std::vector<std::string> items_of(std::vector<const char*> words) {
  // The reader passes over the first word as the program's name, so without this one the first
  // real argument would be lost. The list is a copy, so the caller's case keeps its own words.
  words.insert(words.begin(), "cmd");
  OptionReader reader = option_reader_start(static_cast<int>(words.size()), words.data());
  std::vector<std::string> items;
  for (;;) {
    OptionItem item = read_option(reader, TABLE);
    switch (item.kind) {
      case OptionItemKind::END: return items;
      case OptionItemKind::OPTION:
        // The argument loses its first dash: 7, "-wpm" and "25" make "7-wpm=25". "--wpm=25" must
        // give the same word, so the argument has to hold the name without its value. A null value
        // is an option that takes none, unlike the empty one of "--wpm=".
        items.push_back(std::to_string(item.option) + std::string(item.argument + 1) + "=" +
                        (item.value ? item.value : "(none)"));
        break;
      case OptionItemKind::OPERAND: items.push_back(std::string("operand=") + item.value); break;
      case OptionItemKind::HELP: items.push_back("help"); break;
      case OptionItemKind::REFUSED: {
        Refusal refusal;
        say_refused_item(refusal, item);
        items.push_back(std::string("refused=") + refusal.text);
      }
        // A refusal ends the list just as END does, while HELP only adds its word and reading goes
        // on.
        return items;
    }
  }
}

struct Case {
  std::vector<const char*> words;
  std::vector<std::string> items;
};

TEST(OptionReaderForms, EachFormReadsAsGnuToolsReadIt) {
  // An option that needs a value takes the next word even if that looks like an option, as in
  // "--wpm --json". A lone "-" is an operand.
  const Case cases[] = {
      {{"--wpm", "25", "F"}, {"7-wpm=25", "operand=F"}},
      {{"--wpm=25", "F"}, {"7-wpm=25", "operand=F"}},
      {{"--wpm=", "F"}, {"7-wpm=", "operand=F"}},
      {{"--wpm", "--json"}, {"7-wpm=--json"}},
      {{"--json", "-", "C"}, {"3-json=(none)", "operand=-", "operand=C"}},
      {{"--", "--json", "-h"}, {"operand=--json", "operand=-h"}},
      {{"F", "--json", "C"}, {"operand=F", "3-json=(none)", "operand=C"}},
      {{"--wpm-max", "30"}, {"9-wpm-max=30"}},
      {{"-h"}, {"help"}},
      {{"F", "--help"}, {"operand=F", "help"}},
  };
  for (const Case& c : cases) EXPECT_EQ(items_of(c.words), c.items) << c.words[0];
}

TEST(OptionReaderRefusals, NamesTheArgumentAndWhy) {
  // A shortened name such as "--wp" is unknown, not completed, and an escape byte is shown as '?'
  // so that it can't act on the terminal.
  const Case cases[] = {
      {{"--wp", "25"}, {"refused=unknown option '--wp'"}},
      {{"--wpmx=3"}, {"refused=unknown option '--wpmx=3'"}},
      {{"-x\x1b"}, {"refused=unknown option '-x?'"}},
      {{"--json=yes"}, {"refused='--json=yes' takes no value"}},
      {{"F", "--wpm"}, {"operand=F", "refused=--wpm wants a value"}},
  };
  for (const Case& c : cases) EXPECT_EQ(items_of(c.words), c.items) << c.words[0];
}

TEST(OptionReaderNumbers, AValueOutOfRangeOrNotAWholeNumberIsNamed) {
  const char* words[] = {"cmd", "--wpm", "61", "--wpm=2O", "--wpm", "60"};
  OptionReader reader = option_reader_start(6, words);
  const std::string expected[] = {"--wpm wants a whole number from 5 to 60, not '61'",
                                  "--wpm wants a whole number from 5 to 60, not '2O'", ""};
  for (const std::string& why : expected) {
    OptionItem item = read_option(reader, TABLE);
    ASSERT_EQ(item.kind, OptionItemKind::OPTION);
    unsigned value = 0;
    Refusal refusal{};
    bool read = read_number_value(item, 5, 60, value, refusal);
    // The value must be taken just where no message is expected: 61 is over the limit, "2O" ends
    // in a letter, and 60 is the limit itself, which counts as in range.
    EXPECT_EQ(read, why.empty()) << why;
    EXPECT_EQ(read ? std::string() : std::string(refusal.text), why);
    if (read) {
      EXPECT_EQ(value, 60u);
    }
  }
  // A range past a million: a longer number is refused, not read by its
  // first digits.
  const char* seeds[] = {"cmd", "--wpm", "86399990", "--wpm", "8639999", "--wpm", "99999999999999999999"};
  // 86399990 is the limit 8639999 with one more digit, so a reader that stopped after seven digits
  // would take it. The last number doesn't fit even in 64 bits.
  reader = option_reader_start(7, seeds);
  const bool taken[] = {false, true, false};
  for (bool expected : taken) {
    OptionItem item = read_option(reader, TABLE);
    unsigned value = 0;
    Refusal refusal{};
    EXPECT_EQ(read_number_value(item, 0, 8639999, value, refusal), expected) << item.value;
    if (expected) {
      EXPECT_EQ(value, 8639999u);
    }
  }
}

}  // namespace
}  // namespace dorva

// The texts of 'dorva text': the generator's numbers, the word lists, and
// the words, contacts and abbreviations laid out as a practice file.
#include "generation/text_maker.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "generation/call_signs.h"
#include "memory_bytes.h"
#include "morse/text_check.h"

namespace dorva {
namespace {

WordList list;
char buffer[1 << 20];

std::string list_text;  // the bytes `list` points into

std::vector<std::string> words_of(const std::string& text) {
  list_text = text;
  read_word_list(reinterpret_cast<const unsigned char*>(list_text.data()), list_text.size(), list);
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(list.count));
  for (int i = 0; i < list.count; ++i) out.emplace_back(list_word(list, i));
  return out;
}

// The check play makes before it sends: every character has a code as sent.
TextCheck checked(std::string_view text) {
  MemoryBytes bytes{std::string(text)};
  return check_text(bytes.input(), morse_timing(8000, 20, 20), EncodingChoice::automatic);
}

// Every line ends with CR LF, the first is the header.
void expect_practice_layout(std::string_view text) {
  ASSERT_GE(text.size(), 9u);
  EXPECT_EQ(text.substr(0, 9), " VVVVV \r\n");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << i;
    }
  }
}

// The texts' own reduction stays below its bound and leans to no number.
TEST(TextMaker, BelowStaysBelowItsBoundAndLeansToNoNumber) {
  SeededRandom other = seeded_random(12345);
  int counts[6] = {};
  for (int i = 0; i < 60000; ++i) {
    std::uint32_t value = text_random_below(other, 6);
    ASSERT_LT(value, 6u);
    ++counts[value];
  }
  for (int count : counts) EXPECT_NEAR(count, 10000, 500);
}

// One word a line kept; blank lines skipped; a line of a sign without a
// code, of two words or not UTF-8 dropped and counted.
TEST(TextMaker, AWordListKeepsTheWordsThatCanBeSent) {
  EXPECT_EQ(words_of("ciao\r\n\r\n  perché \nl'altro\nSK\n"),
            (std::vector<std::string>{"ciao", "perché", "l'altro", "SK"}));
  EXPECT_EQ(list.dropped, 0u);
  EXPECT_EQ(words_of("one\n50%\ntwo words\nthree\n\xE8t\xE9\nfour\n~"),
            (std::vector<std::string>{"one", "three", "four"}));
  EXPECT_EQ(list.dropped, 4u);
  EXPECT_EQ(list.first_dropped_line, 2u);
  EXPECT_EQ(words_of(std::string(65, 'a') + "\nb"), std::vector<std::string>{"b"});
}

// The lists compiled in: about 500 words each, no word twice, and every one
// can be sent; every abbreviation can be sent and has both its meanings.
TEST(TextMaker, TheListsCompiledInCanAllBeSent) {
  for (const ListBytes* words : {&ITALIAN_WORDS, &ENGLISH_WORDS}) {
    read_word_list(words->bytes, words->size, list);
    EXPECT_EQ(list.dropped, 0u);
    EXPECT_GE(list.count, 450);
    std::set<std::string> seen;
    for (int i = 0; i < list.count; ++i) EXPECT_TRUE(seen.emplace(list_word(list, i)).second) << list_word(list, i);
  }
  static AbbreviationTable table;
  read_abbreviations(ABBREVIATIONS, table);
  EXPECT_GE(table.count, 60);
  for (int i = 0; i < table.count; ++i) {
    const Abbreviation& entry = table.entry[i];
    EXPECT_EQ(checked(entry.code).left_out, 0u) << entry.code;
    EXPECT_FALSE(entry.english.empty() || entry.italian.empty()) << entry.code;
  }
}

// Words drawn from the list only, as many as asked, five a line.
TEST(TextMaker, WordsAreDrawnFromTheListFiveALine) {
  std::vector<std::string> words = words_of("alpha\nbravo\ncharlie\ndelta\necho\nfoxtrot\ngolf\n");
  std::set<std::string> allowed(words.begin(), words.end());
  SeededRandom random = seeded_random(7);
  TextOut out{buffer, sizeof buffer};
  make_words(list, 23, random, out);
  std::string_view text = out.text();
  expect_practice_layout(text);
  std::string body(text.substr(9));
  int count = 0;
  std::set<std::string> used;
  std::size_t at = 0;
  int line_words = 0;
  while (at < body.size()) {
    if (body.compare(at, 2, "\r\n") == 0) {
      EXPECT_TRUE(line_words == 5 || at + 2 == body.size()) << line_words;
      line_words = 0;
      at += 2;
      continue;
    }
    std::size_t space = body.find(' ', at);
    ASSERT_NE(space, std::string::npos);
    std::string word = body.substr(at, space - at);
    EXPECT_EQ(allowed.count(word), 1u) << word;
    used.insert(word);
    ++count;
    ++line_words;
    at = space + 1;
  }
  EXPECT_EQ(count, 23);
  EXPECT_GT(used.size(), 3u);
}

// A contact in either language: every character sent, no line wider than
// 60 columns, the calls and the prosigns where operators key them; each
// seed its own.
TEST(TextMaker, AContactCanBeSentWholeAndEachSeedIsItsOwn) {
  std::set<std::string> texts;
  for (TextLanguage language : {TextLanguage::italian, TextLanguage::english}) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      SeededRandom random = seeded_random(seed);
      TextOut out{buffer, sizeof buffer};
      make_contacts(language, 2, random, out);
      std::string text(out.text());
      expect_practice_layout(text);
      TextCheck check = checked(text);
      EXPECT_EQ(check.result, TextCheckResult::ok);
      EXPECT_EQ(check.left_out, 0u);
      for (const char* expected : {"CQ CQ CQ DE ", "<BT>", "<KN>", "73", "<SK>", "RST 5"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
      }
      std::size_t line_start = 0;
      for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", line_start)) {
        EXPECT_LE(end - line_start, 60u) << text.substr(line_start, end - line_start);
        line_start = end + 2;
      }
      texts.insert(text);
    }
  }
  EXPECT_EQ(texts.size(), 6u);
}

// The calls are the callsign generator's, drawn in its order, five a line.
TEST(TextMaker, CallsAreTheCallGeneratorsFiveALine) {
  SeededRandom random = seeded_random(99);
  TextOut out{buffer, sizeof buffer};
  make_calls(12, random, out);
  std::string text(out.text());
  expect_practice_layout(text);
  SeededRandom again = seeded_random(99);
  std::string expected = " VVVVV \r\n";
  for (int i = 1; i <= 12; ++i) {
    CallSign call;
    write_call(again, DEFAULT_CALL_RULES, call);
    expected += std::string(call.text) + (i % 5 == 0 || i == 12 ? " \r\n" : " ");
  }
  EXPECT_EQ(text, expected);
}

// Abbreviations from the table, and which were drawn.
TEST(TextMaker, AbbreviationsAreDrawnFromTheTable) {
  static AbbreviationTable table;
  const std::string lines = "QRS\tslower\tpiano\nTNX\tthanks\tgrazie\nbad line\nCQ\tcall\tchiamata\n";
  read_abbreviations(ListBytes{reinterpret_cast<const unsigned char*>(lines.data()), lines.size()}, table);
  ASSERT_EQ(table.count, 3);
  EXPECT_EQ(table.entry[1].code, "TNX");
  EXPECT_EQ(table.entry[1].italian, "grazie");
  bool drawn[MAX_ABBREVIATIONS];
  SeededRandom random = seeded_random(5);
  TextOut out{buffer, sizeof buffer};
  make_abbreviations(table, 12, random, out, drawn);
  std::string text(out.text());
  expect_practice_layout(text);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn[i], text.find(std::string(table.entry[i].code) + " ") != std::string::npos) << i;
  }
  for (int i = 3; i < MAX_ABBREVIATIONS; ++i) EXPECT_FALSE(drawn[i]);
}

}  // namespace
}  // namespace dorva

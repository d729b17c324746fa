// The texts of 'dorva text', laid out as a practice file is (its header
// line, a space after each word, CR LF line ends): common words, a contact
// as operators key it, Q-codes and abbreviations. They are drawn by the
// seeded generator, so that a seed gives the same text on every system; the
// dialogue's own random source is never used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "generation/text_lists.h"
#include "marking/text_out.h"
#include "services/seeded_random.h"

namespace dorva {

// A number from 0 to bound - 1 (bound > 0), each as likely: the texts take
// their numbers by this reduction of the seeded generator's draws, so that a
// seed keeps the texts it has always made.
std::uint32_t text_random_below(SeededRandom& random, std::uint32_t bound);

enum class TextLanguage { italian, english };

// A list of words, one a line, read from bytes in UTF-8 that stay where
// they are. A line is kept when it is one word whose every character is
// sent (morse_sent_as has a code for it); blank lines are skipped, any other
// line is dropped and counted.
inline constexpr int MAX_LIST_WORDS = 1 << 20;
inline constexpr std::size_t MAX_WORD_BYTES = 64;

struct WordList {
  const unsigned char* bytes;
  std::uint32_t start[MAX_LIST_WORDS];
  std::uint8_t length[MAX_LIST_WORDS];
  int count;
  std::uint64_t dropped;
  std::uint64_t first_dropped_line;  // from 1
  bool full;                         // more words than MAX_LIST_WORDS: the rest are not kept
};

void read_word_list(const unsigned char* bytes, std::size_t size, WordList& out);

std::string_view list_word(const WordList& list, int index);

// The text's lines: the header, then words with a space after each, a line
// break after `per_line` words or before a word that would pass `columns`.
struct TextLayout {
  TextOut* out;
  int per_line;
  int columns;
  int words_on_line;
  int line_columns;
};

TextLayout layout_start(TextOut& out, int per_line, int columns);
void layout_word(TextLayout& layout, std::string_view word);
// Ends the line unless it is empty.
void layout_line_end(TextLayout& layout);

// `count` words of `list`, five a line.
void make_words(const WordList& list, int count, SeededRandom& random, TextOut& out);

// `count` callsigns as they are heard on the air, five a line.
void make_calls(int count, SeededRandom& random, TextOut& out);

// `count` contacts, each from the first CQ to the last 73, every field drawn.
void make_contacts(TextLanguage language, int count, SeededRandom& random, TextOut& out);

// A contact in English of about `characters` for a receiving test, with no
// header line: the overs of contacts in their order until the text is that
// long, then the last over that ends a contact.
void make_test_contact(int characters, SeededRandom& random, TextOut& out);

// The abbreviations of data/texts: ABBREVIATIONS read into a table.
inline constexpr int MAX_ABBREVIATIONS = 200;

struct Abbreviation {
  std::string_view code;
  std::string_view english;
  std::string_view italian;
};

struct AbbreviationTable {
  Abbreviation entry[MAX_ABBREVIATIONS];
  int count;
};

void read_abbreviations(const ListBytes& list, AbbreviationTable& out);

// `count` abbreviations drawn from `table`, five a line; `drawn[i]` says
// whether entry i was drawn at least once.
void make_abbreviations(const AbbreviationTable& table, int count, SeededRandom& random, TextOut& out,
                        bool (&drawn)[MAX_ABBREVIATIONS]);

}  // namespace dorva

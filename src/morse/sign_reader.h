// The signs of a text in the order they are sent, each with its Morse code
// and whether its word ends after it. Blanks only part the words; a
// character left out of the sound (morse_left_out) is skipped, any other is
// read as morse_sent_as sends it; a prosign written <SK> is one sign.
#pragma once

#include "morse/morse_code.h"
#include "morse/text_reader.h"

namespace dorva {

// A practice file's header is its first word, VVVVV: it is sent, yet it is
// no group of the practice, neither counted nor marked.
inline constexpr char32_t HEADER_LETTER = U'V';
inline constexpr int HEADER_LETTERS = 5;

struct SignReader {
  TextReader text;
  TextItem ahead;  // an item read past the last sign, taken next
  bool has_ahead;
  TextItem peeked[PROSIGN_LONGEST - 1];  // read after a '<' that began no prosign, taken first
  int peeked_count;
  std::uint64_t left_out;          // characters left out so far
  TextItem first_left_out;         // the first of them
  std::uint64_t foreign_left_out;  // those of them that dorva's own files never write: all but '#'
  TextItem first_foreign;
  bool first_word;     // the signs read so far are of the text's first word
  int header_letters;  // its signs while they are all the header's letter; -1 after another
};

enum class SignKind { sign, end, no_code, not_decoded, read_failed };

struct SignRead {
  SignKind kind;
  const char* code;  // the sign's dots and dashes; nullptr for no_code
  bool word_ends;    // the word ends after this sign (for sign and no_code)
  bool is_group;     // with word_ends: the word is a group of the practice, not its header
  TextItem item;     // the character (for no_code, the one without a code)
};

void sign_reader_start(SignReader& reader, ByteInput input, TextEncoding encoding);

SignRead read_sign(SignReader& reader);

}  // namespace dorva

// The signs of a text, read over the text reader in either encoding.
#include "morse/sign_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_bytes.h"

namespace dorva {
namespace {

// The signs of a text as "code code / code" (a slash after a word's end).
std::string signs_of(const std::string& text, TextEncoding encoding, std::size_t piece = 4096) {
  MemoryBytes bytes{text, piece};
  SignReader reader;
  sign_reader_start(reader, bytes.input(), encoding);
  std::string out;
  for (;;) {
    SignRead sign = read_sign(reader);
    if (sign.kind != SignKind::sign) {
      if (sign.kind == SignKind::no_code) out += "?";
      if (sign.kind == SignKind::not_decoded) out += "!";
      return out;
    }
    out += sign.code;
    out += sign.word_ends ? " / " : " ";
  }
}

TEST(SignReader, BlanksCaseAndWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"ab", ".- -... / "},
      {"Ab aB", ".- -... / .- -... / "},
      {" \t\r\n ab \r\n\r\n\tE  ", ".- -... / . / "},  // any run of blanks is one word space
      {" VVVVV \r\nAB ", "...- ...- ...- ...- ...- / .- -... / "},
      {"a#b #  # c", ".- -... / -.-. / "},  // '#' is left out; a word of it alone is no word
      {"", ""},
      {"ab\x01", ".- -... ?"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(signs_of(text, TextEncoding::cp437), expected) << text;
    EXPECT_EQ(signs_of(text, TextEncoding::utf8, 1), expected) << text;
  }
}

// A prosign is one sign, written in any case, alone or inside a word; a '<'
// that begins none stays the character it is.
TEST(SignReader, AProsignIsOneSign) {
  const std::pair<const char*, const char*> cases[] = {
      {"<SK>", "...-.- / "},
      {"<sk> <Ar> <bT>", "...-.- / .-.-. / -...- / "},
      {"a<KN>b <SOS>", ".- -.--. -... / ...---... / "},
      {"<BK><BK>", "-...-.- -...-.- / "},
      {"<S K>", "... / -.- / "},  // '<' and '>' have no code and are left out
      {"<<SK>", "...-.- / "},
      {"<SK", "... -.- / "},
      {"\xEE\x80\x80", ""},  // the sign that stands for <SK>, written as such, is no prosign
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(signs_of(text, TextEncoding::utf8), expected) << text;
    EXPECT_EQ(signs_of(text, TextEncoding::utf8, 1), expected) << text;
  }
}

TEST(SignReader, Utf8AndCodePage437) {
  // è in UTF-8 (C3 A8), cut across pieces of one byte, and in code page 437 (8Ah).
  EXPECT_EQ(signs_of("\xC3\xA8"
                     "e",
                     TextEncoding::utf8, 1),
            ".-..- . / ");
  EXPECT_EQ(signs_of("\x8A"
                     "\x90",
                     TextEncoding::cp437),
            ".-..- ..-.. / ");  // è É
  EXPECT_EQ(signs_of("a\x8A", TextEncoding::utf8), ".- / !");
  // l’ì: a typographic apostrophe and an accented letter without a code of
  // its own are sent as their plain signs; ~ and € are left out.
  EXPECT_EQ(signs_of("l\xE2\x80\x99\xC3\xAC ~\xE2\x82\xAC", TextEncoding::utf8, 1), ".-.. .----. .. / ");
  // FFh is code page 437's no-break space: a blank.
  EXPECT_EQ(signs_of("a\xFF"
                     "b",
                     TextEncoding::cp437),
            ".- / -... / ");
}

}  // namespace
}  // namespace dorva

#include "marking/practice_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "memory_bytes.h"
#include "morse/morse_code.h"
#include "morse/morse_stream.h"
#include "morse/sign_reader.h"
#include "sign_groups.h"

namespace dorva {
namespace {

PracticeText text;
Signs sent;
const MorseTiming TIMING = morse_timing(8000, 25, 18);

ReadTrouble take(const std::string& bytes, EncodingChoice choice = EncodingChoice::automatic) {
  std::memcpy(text.bytes, bytes.data(), bytes.size());
  text.length = bytes.size();
  return take_practice_text(choice, TIMING, text, sent);
}

// The sent signs as groups split by '|', code points past ASCII as \u escapes.
std::string groups_of(const std::string& bytes, EncodingChoice choice = EncodingChoice::automatic) {
  EXPECT_EQ(take(bytes, choice), ReadTrouble::none) << bytes;
  return groups_text(sent);
}

// What play sends of a text: it checks the file as it streams it, a piece
// at a time, rewinds it and reads its signs in the encoding the check found.
// The codes of the signs of groups, '/' after each group, and the groups.
struct Played {
  std::string codes;
  std::uint32_t groups;
};

Played played(const std::string& bytes) {
  MemoryBytes file{bytes, 7};
  TextCheck check = check_text(file.input(), TIMING, EncodingChoice::automatic);
  EXPECT_EQ(check.result, TextCheckResult::ok);
  file.position = 0;
  SignReader reader;
  sign_reader_start(reader, file.input(), check.encoding);
  Played out{"", check.groups};
  std::string word;
  for (SignRead sign = read_sign(reader); sign.kind == SignKind::sign; sign = read_sign(reader)) {
    word += sign.code;
    word += ' ';
    if (!sign.word_ends) continue;
    if (sign.is_group) out.codes += word + "/ ";
    word.clear();
  }
  return out;
}

// The sent signs as the same codes.
std::string marked_codes() {
  std::string out;
  for (int i = 0; i < sent.count; ++i) {
    out += morse_code(sent.sign[i]);
    out += ' ';
    if (i + 1 == sent.count || sent.group[i + 1] != sent.group[i]) out += "/ ";
  }
  return out;
}

// All the samples of a stream.
std::vector<std::int16_t> sound_of(ByteInput input, TextEncoding encoding, const TextCheck& check) {
  static MorseStream stream;
  morse_stream_start(stream, input, encoding, MorseSound{8000, 25, 18, 700, 6}, check.samples, check.groups);
  std::vector<std::int16_t> samples;
  std::int16_t buffer[999];
  while (std::size_t got = morse_stream_fill(stream, buffer, 999)) samples.insert(samples.end(), buffer, buffer + got);
  return samples;
}

// What play sends, copy sends and check marks are the same signs: the
// marking's groups are the groups of play's sound, sign for sign, and the
// sound made from the bytes in memory is the sound play makes streaming
// the file.
TEST(PracticeText, TheSignsMarkedAreTheSignsPlaySends) {
  const std::string cases[] = {
      // A random-mode file: '#' is left out, a group of it alone is none.
      " VVVVV \r\nA#B1? #K!$ ## 5#7/, \r\n",
      // The header in Notepad's "Unicode", little and big end first.
      utf16(" VVVVV \r\nPERCH\xC3\x89 citt\xC3\xA0 73\r\n"),
      utf16(" VVVVV \r\nPERCH\xC3\x89 citt\xC3\xA0 73\r\n", false),
      // Notepad's "ANSI" on an Italian Windows: Windows-1252.
      " VVVVV \r\nPERCH\xC9 CITT\xC0 \xC8\r\n",
      // Code page 437, as dorva writes its files.
      " VVVVV \r\n\x8A\x90 ABC\r\n",
      // The header alone is the first word of five V; vvvvv is one too.
      "vvvvv VVVVV VVVV VVVVVV",
      "VVVVVV ABC",
      // A zero-width no-break space is a blank to the sound.
      std::string("ABC\xEF\xBB\xBF") + "DEF GH",
  };
  for (const std::string& bytes : cases) {
    Played play = played(bytes);
    ASSERT_EQ(take(bytes), ReadTrouble::none) << bytes;
    EXPECT_EQ(marked_codes(), play.codes) << bytes;
    EXPECT_EQ(static_cast<std::uint32_t>(sent.groups), play.groups) << bytes;
    EXPECT_EQ(text.check.groups, play.groups) << bytes;
    MemoryBytes file{bytes, 7};
    TextCheck check = check_text(file.input(), TIMING, EncodingChoice::automatic);
    file.position = 0;
    EXPECT_EQ(sound_of(practice_sound_input(text), text.encoding, text.check),
              sound_of(file.input(), check.encoding, check))
        << bytes;
  }
}

TEST(PracticeText, WhatTheSoundLeavesOutIsNotMarked) {
  EXPECT_EQ(groups_of("#AB C#D # ## E#"), "AB|CD|E");
  EXPECT_EQ(groups_of("VV#VVV ABC"), "ABC");
  EXPECT_EQ(groups_of("# VVVVV ABC"), "ABC");
  EXPECT_EQ(groups_of("ABC\xEF\xBB\xBF"
                      "DEF"),
            "ABC|DEF");
  EXPECT_EQ(groups_of(" \r\n"), "");
}

// The encoding is the one play sends the text in: a byte-order mark, else
// UTF-8, else the one-byte reading under which more characters have a code;
// --encoding names it.
TEST(PracticeText, TheEncodingIsTheOnePlaySendsIn) {
  struct Case {
    std::string bytes;
    EncodingChoice choice;
    TextEncoding encoding;
    const char* groups;
  } cases[] = {
      {"PERCH\xC3\x89", EncodingChoice::automatic, TextEncoding::utf8, "PERCH\\u00C9"},
      {"\x8A\x90", EncodingChoice::automatic, TextEncoding::cp437, "\\u00C8\\u00C9"},
      {"\xE8\xC9", EncodingChoice::automatic, TextEncoding::cp1252, "\\u00C8\\u00C9"},
      {utf16("AB \xC3\x88", false), EncodingChoice::automatic, TextEncoding::utf16be, "AB|\\u00C8"},
      {utf16("AB").substr(2), EncodingChoice::utf16, TextEncoding::utf16le, "AB"},
      {"\xC3\x89", EncodingChoice::cp437, TextEncoding::cp437, "E"},  // ├ left out, Ë sent as E
  };
  for (const Case& c : cases) {
    EXPECT_EQ(groups_of(c.bytes, c.choice), c.groups) << c.bytes;
    EXPECT_EQ(text.encoding, c.encoding) << c.bytes;
  }
}

// A character without a code is left out of the marking as play leaves it
// out of the sound, and a typographic sign is marked as the sign sent;
// controls, bytes of no character and too many signs are refused.
TEST(PracticeText, WhatCannotBeSentOrMarked) {
  EXPECT_EQ(groups_of("AB~ CD \xE2\x80\x99\xC3\xAC % <SK>"), "AB|CD|'I|\\uE000");
  EXPECT_EQ(text.check.result, TextCheckResult::ok);
  EXPECT_EQ(text.check.left_out, 2u);
  EXPECT_EQ(groups_of("~VVVVV CD"), "CD");
  EXPECT_EQ(take(std::string("AB\0CD", 5)), ReadTrouble::not_text);
  EXPECT_EQ(take("AB\x1B[0m"), ReadTrouble::not_text);
  EXPECT_EQ(take("\xC2\x85"), ReadTrouble::not_text);
  EXPECT_EQ(take(utf16("AB") + "C"), ReadTrouble::not_decoded);
  EXPECT_EQ(take("AB\xC9", EncodingChoice::utf8), ReadTrouble::not_decoded);
  EXPECT_EQ(take(std::string(MAX_SENT_SIGNS, 'A')), ReadTrouble::none);
  EXPECT_EQ(take(std::string(MAX_SENT_SIGNS + 1, 'A')), ReadTrouble::too_long);
  // Blanks do not count towards the signs' limit, but the characters do.
  EXPECT_EQ(take(std::string(60000, ' ') + std::string(MAX_SENT_SIGNS, 'A')), ReadTrouble::none);
  const std::string blanks(MAX_TEXT_CHARACTERS - 5, ' ');
  EXPECT_EQ(take(utf16(blanks + "ABCDE")), ReadTrouble::none);
  EXPECT_EQ(take(utf16(blanks + "ABCDEF")), ReadTrouble::too_large);
}

}  // namespace
}  // namespace dorva

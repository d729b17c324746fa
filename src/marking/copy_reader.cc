#include "marking/copy_reader.h"

#include "morse/morse_code.h"
#include "morse/sign_reader.h"

namespace dorva {
namespace {

// The blanks are the sound's: any run of them is one word space.
bool is_blank(char32_t c) { return morse_blank(c); }

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The characters of a text one at a time, its byte-order mark left out.
struct Characters {
  const std::uint8_t* bytes;
  std::size_t length;
  TextEncoding encoding;
  std::size_t at;

  Characters(const std::uint8_t* text, std::size_t size, TextEncoding reading)
      : bytes(text), length(size), encoding(reading), at(text_mark(text, size, encoding)) {}

  // false at the end, or at bytes that are no character (then `at` < `length`).
  bool next(char32_t& c) {
    if (at >= length) return false;
    Decoded decoded = decode_character(bytes + at, length - at, encoding);
    if (decoded.length == 0) return false;
    at += static_cast<std::size_t>(decoded.length);
    c = decoded.code_point;
    return true;
  }

  // As next, a prosign written <SK> taken as its one sign.
  bool next_sign(char32_t& c) {
    if (!next(c)) return false;
    // A prosign's own sign, written as such, is no prosign: only <SK> is.
    if (prosign_name(c) != nullptr) c = 0xFFFD;
    if (c != U'<') return true;
    Characters ahead = *this;
    std::uint32_t written[PROSIGN_LONGEST] = {'<'};
    std::size_t after[PROSIGN_LONGEST] = {at};
    int count = 1;
    char32_t letter = 0;
    while (count < PROSIGN_LONGEST && ahead.next(letter)) {
      written[count] = letter;
      after[count++] = ahead.at;
    }
    int taken = 0;
    std::uint32_t sign = read_prosign(written, count, &taken);
    if (sign == 0) return true;
    at = after[taken - 1];
    c = sign;
    return true;
  }
};

// Builds the signs one character at a time.
struct SignBuilder {
  Signs& out;
  int limit;
  bool in_group = false;
  int group_start = 0;     // the first sign of the group being read
  bool first_word = true;  // no word has ended yet
  ReadTrouble trouble = ReadTrouble::none;

  void end_group() {
    if (!in_group) return;
    in_group = false;
    // The header's VVVVV, as the first word, is not part of the test; a
    // second VVVVV after it is a group.
    bool header = first_word && out.count - group_start == HEADER_LETTERS;
    first_word = false;
    for (int i = group_start; header && i < out.count; ++i) header = out.sign[i] == HEADER_LETTER;
    if (header) {
      out.count = group_start;
      return;
    }
    ++out.groups;
  }

  void take(char32_t c) {
    if (trouble != ReadTrouble::none) return;
    if (is_blank(c)) return end_group();
    if (is_control(c)) {
      trouble = ReadTrouble::not_text;
      return;
    }
    if (out.count >= limit) {
      trouble = ReadTrouble::too_long;
      return;
    }
    if (!in_group) {
      in_group = true;
      group_start = out.count;
    }
    out.sign[out.count] = sign_upper(morse_sent_as(c));
    out.group[out.count] = static_cast<std::uint16_t>(out.groups);
    ++out.count;
  }
};

bool decodes_whole(const std::uint8_t* bytes, std::size_t length, TextEncoding encoding) {
  Characters text{bytes, length, encoding};
  char32_t c = 0;
  while (text.next(c)) {
  }
  return text.at == length;
}

bool is_sent(char32_t sign, const Signs& sent) {
  for (int i = 0; i < sent.count; ++i) {
    if (sent.sign[i] == sign) return true;
  }
  return false;
}

// How many of the characters beyond ASCII (the only ones the one-byte
// readings part on) are signs of `sent`, over as many characters as a copy
// may hold signs.
int signs_in_alphabet(const std::uint8_t* bytes, std::size_t length, TextEncoding encoding, const Signs& sent) {
  Characters text{bytes, length, encoding};
  int found = 0;
  int read = 0;
  char32_t c = 0;
  while (read < MAX_COPIED_SIGNS && text.next(c)) {
    if (is_blank(c)) continue;
    ++read;
    if (c >= 0x80 && is_sent(sign_upper(morse_sent_as(c)), sent)) ++found;
  }
  return found;
}

}  // namespace

char32_t sign_upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  return c;
}

ReadTrouble read_signs(const std::uint8_t* bytes, std::size_t length, TextEncoding encoding, Signs& out) {
  out.count = 0;
  out.groups = 0;
  if (length > MAX_TEXT_BYTES) return ReadTrouble::too_large;
  SignBuilder builder{out, MAX_COPIED_SIGNS};
  Characters text{bytes, length, encoding};
  std::size_t characters = 0;
  char32_t c = 0;
  while (builder.trouble == ReadTrouble::none && text.next_sign(c)) {
    if (++characters > MAX_TEXT_CHARACTERS) return ReadTrouble::too_large;
    builder.take(c);
  }
  if (builder.trouble == ReadTrouble::none && text.at < length) return ReadTrouble::not_decoded;
  builder.end_group();
  return builder.trouble;
}

TextEncoding copy_text_encoding(const std::uint8_t* bytes, std::size_t length, EncodingChoice choice,
                                const Signs& sent) {
  TextEncoding encoding = starting_encoding(choice);
  text_mark(bytes, length, encoding);
  if (choice != EncodingChoice::automatic || encoding != TextEncoding::utf8 ||
      decodes_whole(bytes, length, TextEncoding::utf8)) {
    return encoding;
  }
  int as_cp437 = signs_in_alphabet(bytes, length, TextEncoding::cp437, sent);
  int as_cp1252 = signs_in_alphabet(bytes, length, TextEncoding::cp1252, sent);
  return as_cp1252 > as_cp437 ? TextEncoding::cp1252 : TextEncoding::cp437;
}

}  // namespace dorva

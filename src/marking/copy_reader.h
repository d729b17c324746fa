// Reads a practice file or an operator's copy as the signs that are marked:
// the characters outside blanks, upper-cased, each with the group it is in.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dorva {

// The sizes the marker holds. dorva's own files hold at most 432 characters
// (48 groups of 9); a copy may run to twice the text it copies.
inline constexpr int MAX_SENT_SIGNS = 1024;
inline constexpr int MAX_COPIED_SIGNS = 2048;
// More bytes than this is not a practice file nor its copy.
inline constexpr std::size_t MAX_TEXT_BYTES = 65536;

// The sign an operator writes for a character not received. It has no Morse
// code, so it is never sent; the exam and random modes never write it.
inline constexpr char32_t NOT_RECEIVED = U'*';

struct Signs {
  char32_t sign[MAX_COPIED_SIGNS];        // upper-cased code points
  std::uint16_t group[MAX_COPIED_SIGNS];  // index of the group each is in
  int count;                              // signs held
  int groups;                             // groups held
};

enum class ReadTrouble { none, too_long, not_text };

// Which text is read: a text that is sent keeps only the signs that go on
// the air (a sign left out of the sound is left out of the marking too); a
// copy keeps every sign typed, '#' among them (an extra character).
enum class TextRole { sent, copied };

struct ReadResult {
  ReadTrouble trouble;
  bool utf8;  // read as UTF-8; false: as code page 437 bytes
};

// Reads `bytes` as UTF-8 when they are valid UTF-8 (a leading byte-order mark
// left out), else as code page 437. Any run of blanks (space, tab, line
// ends, no-break space) ends a group; a first group VVVVV, the call sign of
// a practice file's header, is left out. A control character makes the text
// not_text; more signs than the role allows (MAX_SENT_SIGNS for a sent text,
// MAX_COPIED_SIGNS for a copy) too_long.
ReadResult read_signs(const std::uint8_t* bytes, std::size_t length, TextRole role, Signs& out);

// The upper case of a Latin letter (ASCII and Latin-1); any other stays.
char32_t sign_upper(char32_t code_point);

// Writes the UTF-8 bytes of `code_point` to `out` (room for 4); returns how many.
int put_utf8(char32_t code_point, char* out);

}  // namespace dorva

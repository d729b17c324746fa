// Reads a practice file or an operator's copy as the signs that are marked:
// the characters outside blanks, upper-cased, each with the group it is in;
// a prosign written <SK> is one sign.
#pragma once

#include <cstddef>
#include <cstdint>

#include "morse/text_reader.h"

namespace dorva {

// The sizes the marker holds. dorva's own files hold at most 432 characters
// (48 groups of 9); a copy may run to twice the text it copies.
inline constexpr int MAX_SENT_SIGNS = 1024;
inline constexpr int MAX_COPIED_SIGNS = 2048;
// More characters than this, blanks and line ends among them, is not a
// practice file nor its copy, in whatever encoding.
inline constexpr std::size_t MAX_TEXT_CHARACTERS = 65536;
// The bytes that many characters may take: four each in UTF-8 (or a UTF-16
// pair), and a byte-order mark.
inline constexpr std::size_t MAX_TEXT_BYTES = 4 * MAX_TEXT_CHARACTERS + 4;

// The sign an operator writes for a character not received. It has no Morse
// code, so it is never sent; the exam and random modes never write it.
inline constexpr char32_t NOT_RECEIVED = U'*';

struct Signs {
  char32_t sign[MAX_COPIED_SIGNS];        // upper-cased code points
  std::uint16_t group[MAX_COPIED_SIGNS];  // index of the group each is in
  int count;                              // signs held
  int groups;                             // groups held
};

// too_long: more signs than the role allows; too_large: more than
// MAX_TEXT_CHARACTERS characters; not_text: a control character;
// not_decoded: bytes that are no character of the encoding; unreadable:
// the file itself could not be read.
enum class ReadTrouble { none, too_long, too_large, not_text, not_decoded, unreadable };

// Reads a copy, `bytes` in `encoding`, keeping every sign written (a '#'
// among them, an extra character). Reads `bytes` in `encoding` (a leading byte-order mark left out, as
// text_mark says). Any run of blanks (space, tab, line ends, no-break space,
// as morse_blank says) ends a group; a first group VVVVV, the call sign of a practice file's
// header, is left out. More than MAX_COPIED_SIGNS signs is too_long.
ReadTrouble read_signs(const std::uint8_t* bytes, std::size_t length, TextEncoding encoding, Signs& out);

// How a copy is read: as `choice` names, else as its byte-order mark says,
// else UTF-8 when it is valid UTF-8 throughout, else one byte a character:
// the reading under which more of its characters are signs of `sent` (the
// file's alphabet), code page 437 on a tie.
TextEncoding copy_text_encoding(const std::uint8_t* bytes, std::size_t length, EncodingChoice choice,
                                const Signs& sent);

// The upper case of a Latin letter (ASCII and Latin-1); any other stays.
char32_t sign_upper(char32_t code_point);

}  // namespace dorva

// The Morse code of each character dorva sends: letters, digits and the signs
// of ITU-R M.1677-1, the signs dorva's own practice files hold that the
// Recommendation lacks (! and $, in common use among operators), and the
// accented letters a European operator meets.
#pragma once

#include <cstdint>

namespace dorva {

// The code of a character as dots and dashes (".-" for A), or nullptr when it
// has none. Upper and lower case have the same code (a and A, è and È).
const char* morse_code(std::uint32_t code_point);

// The character that `code_point` is sent as: a typographic apostrophe,
// quote or dash as its plain sign (’ as ', “ as ", – as -), an accented
// letter without a code of its own as its letter (ì as I); any other as
// itself.
std::uint32_t morse_sent_as(std::uint32_t code_point);

// True for a character left out of the sound: one without a code even as
// morse_sent_as sends it, neither a blank nor a control character. '#',
// which dorva's random mode writes, is one. The word that holds it is sent
// without it, and the marking leaves it out as the sound does.
bool morse_left_out(std::uint32_t code_point);

// Prosigns are written between angle brackets, <SK> or <sk>, and sent as
// one sign with no character space inside. <AR> and <BT> are the signs '+'
// and '='; the others, having no character of their own, are signs of the
// Private Use Area from PROSIGN_FIRST on, so that everything that reads a
// text or a copy holds each as one character.
inline constexpr std::uint32_t PROSIGN_FIRST = 0xE000;
inline constexpr int PROSIGN_LONGEST = 5;  // "<SOS>", brackets included

// The prosign that written[0, count) begins with: its sign, and in *length
// the characters it takes; 0 when the characters begin none.
std::uint32_t read_prosign(const std::uint32_t* written, int count, int* length);

// A prosign sign's letters ("SK"), nullptr for any other character; '+' and
// '=' are written as themselves.
const char* prosign_name(std::uint32_t sign);

// Blanks, tabs and line ends (and the no-break space, the byte-order mark):
// any run of them is one word space.
bool morse_blank(std::uint32_t code_point);

}  // namespace dorva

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

// True for a character that has no code in common use yet is written by
// dorva's random mode: '#'. It is left out of the sound, and the group that
// holds it is sent without it.
bool morse_left_out(std::uint32_t code_point);

// Blanks, tabs and line ends (and the no-break space, the byte-order mark):
// any run of them is one word space.
bool morse_blank(std::uint32_t code_point);

}  // namespace dorva

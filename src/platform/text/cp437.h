// Code page 437 as the screen shows it and as host names hold it: the glyph
// each byte shows, in Unicode and UTF-8, the character each byte stands for in
// host names, and the way back from a typed character to the byte.
#pragma once

#include <cstdint>

#include "platform/text/fixed_text.h"

namespace dorva {

// The UTF-8 bytes of the glyph shown for a byte: ASCII for 20h-7Eh, the PC
// graphic characters for 01h-1Fh and 7Fh-FEh, a space for 00h and FFh.
// The text lives in a static table.
Text cp437_glyph_utf8(std::uint8_t byte);

// The code point of the glyph shown for a byte (U+0020 for 00h and FFh).
std::uint16_t cp437_code_point(std::uint8_t byte);

// The UTF-8 bytes of the character a byte stands for in text kept on the
// host, such as a file name: the glyph, except that FFh is the no-break space
// (U+00A0) that the screen shows as a blank. 00h stands for none: empty.
Text cp437_character_utf8(std::uint8_t byte);

// The same character as a code point; 0 for 00h.
std::uint16_t cp437_character(std::uint8_t byte);

// The byte 01h-FFh whose character is the code point `cp`, or -1 when there
// is none. Control code points (below 20h, and 7Fh) have no glyph and give -1.
int cp437_from_code_point(std::uint32_t cp);

}  // namespace dorva

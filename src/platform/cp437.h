// Code page 437 as the terminal sees it: the glyph each byte shows, in UTF-8,
// and the way back from a typed character to the byte that shows it.
#pragma once

#include <cstdint>

#include "platform/fixed_text.h"

namespace dorva {

// The UTF-8 bytes of the glyph shown for a byte: ASCII for 20h-7Eh, the PC
// graphic characters for 01h-1Fh and 7Fh-FEh, a space for 00h and FFh.
// The text lives in a static table.
Text cp437_glyph_utf8(std::uint8_t byte);

// The byte 01h-FEh whose glyph is the code point `cp`, or -1 when no byte shows
// it. Control code points (below 20h, and 7Fh) have no glyph and give -1.
int cp437_from_code_point(std::uint32_t cp);

}  // namespace dorva

// The character set a terminal shows and sends, met with code page 437: what
// the terminal is sent for each screen byte, and which character each byte
// typed on it stands for. UTF-8 carries every glyph; an 8-bit set (an
// ISO-8859 set, KOI8, code page 437 itself) shows the glyphs it has as
// themselves, the lines of the frames through the terminal's line-drawing set
// (double lines become single there), and '?' for the rest. Built once at
// start-up from the locale's set (locale_charset_posix); nothing here knows
// the host.
#pragma once

#include <cstdint>

#include "platform/text/fixed_text.h"

namespace dorva {

// The bytes a terminal is sent for one screen byte.
struct TerminalGlyph {
  char bytes[3];  // UTF-8, or one byte of the 8-bit set
  std::uint8_t length;
  bool line_drawing;  // bytes[0] is a letter of the line-drawing set, sent
                      // between ESC ( 0 and ESC ( B
};

struct TerminalCharset {
  bool utf8;                  // UTF-8 both ways
  TerminalGlyph glyphs[256];  // what each screen byte is sent as
  std::int32_t typed[256];    // 8-bit set: the character of each byte
                              // typed, -1 when it stands for none
};

// UTF-8, as on a terminal whose locale names no other set: a table made
// while compiling, so no run spends time or memory building it.
const TerminalCharset& utf8_charset();

// An 8-bit set from the character of each of its bytes (-1: none). Bytes
// 20h-7Eh must be ASCII, as in every set a locale can name.
void build_byte_charset(TerminalCharset& charset, const std::int32_t (&characters)[256]);

// The letter of the VT100 line-drawing set (ESC ( 0) that shows the
// character, with double lines as single ones; 0 when that set has none.
char line_drawing_letter(std::uint32_t code_point);

// A line-drawing letter's stand-in where no escape sequence can be sent
// (a dumb terminal): '-', '|' or '+' for lines, '?' for the rest.
char plain_stand_in(char line_drawing_letter);

// The text a screen byte shows as on a terminal that takes no escape
// sequences: the glyph, or the plain stand-in of a line-drawing one.
Text plain_glyph(const TerminalCharset& charset, std::uint8_t byte);

}  // namespace dorva

#include "platform/text/terminal_charset.h"

#include <cstddef>

#include "platform/text/cp437.h"
#include "platform/text/cp437_glyphs.h"
#include "platform/text/utf8.h"

namespace dorva {
namespace {

// The box-drawing characters of code page 437 and the line-drawing letter of
// each: single, double and mixed lines all become the single line's letter.
struct LineLetter {
  std::uint16_t code_point;
  char letter;
};

constexpr LineLetter LINE_LETTERS[] = {
    // horizontal and vertical
    {0x2500, 'q'},
    {0x2550, 'q'},
    {0x2502, 'x'},
    {0x2551, 'x'},
    // corners: top left, top right, bottom left, bottom right
    {0x250C, 'l'},
    {0x2552, 'l'},
    {0x2553, 'l'},
    {0x2554, 'l'},
    {0x2510, 'k'},
    {0x2555, 'k'},
    {0x2556, 'k'},
    {0x2557, 'k'},
    {0x2514, 'm'},
    {0x2558, 'm'},
    {0x2559, 'm'},
    {0x255A, 'm'},
    {0x2518, 'j'},
    {0x255B, 'j'},
    {0x255C, 'j'},
    {0x255D, 'j'},
    // tees: to the right, to the left, down, up; the cross
    {0x251C, 't'},
    {0x255E, 't'},
    {0x255F, 't'},
    {0x2560, 't'},
    {0x2524, 'u'},
    {0x2561, 'u'},
    {0x2562, 'u'},
    {0x2563, 'u'},
    {0x252C, 'w'},
    {0x2564, 'w'},
    {0x2565, 'w'},
    {0x2566, 'w'},
    {0x2534, 'v'},
    {0x2567, 'v'},
    {0x2568, 'v'},
    {0x2569, 'v'},
    {0x253C, 'n'},
    {0x256A, 'n'},
    {0x256B, 'n'},
    {0x256C, 'n'},
    // the other glyphs of code page 437 that the set holds
    {0x2592, 'a'},
    {0x00B0, 'f'},
    {0x00B1, 'g'},
    {0x2264, 'y'},
    {0x2265, 'z'},
    {0x03C0, '{'},
    {0x00A3, '}'},
    {0x00B7, '~'},
};

// Every glyph in UTF-8, worked out while compiling: the table is read-only
// data that no run builds, whether or not it draws on a terminal.
constexpr TerminalCharset make_utf8_charset() {
  TerminalCharset charset{};
  charset.utf8 = true;
  for (std::size_t byte = 0; byte < 256; ++byte) {
    char bytes[4] = {};
    int length = utf8_write(CP437_GLYPHS[byte], bytes);
    TerminalGlyph& out = charset.glyphs[byte];
    for (int i = 0; i < length; ++i) out.bytes[i] = bytes[i];
    out.length = static_cast<std::uint8_t>(length);
    out.line_drawing = false;
    charset.typed[byte] = -1;
  }
  return charset;
}

constexpr TerminalCharset UTF8_CHARSET = make_utf8_charset();

// The byte of the set that holds the character, or -1. A glyph is never a
// control character, so bytes that stand for one are never taken.
int byte_in_set(const std::int32_t (&characters)[256], std::uint32_t code_point) {
  if (code_point >= 0x20 && code_point <= 0x7E) return static_cast<int>(code_point);
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    std::int32_t character = characters[byte];
    if (character >= 0xA0 && static_cast<std::uint32_t>(character) == code_point) return byte;
  }
  return -1;
}

// A glyph of one byte: of the terminal's own set, or a letter of its
// line-drawing set.
TerminalGlyph set_byte(char byte) { return {{byte, 0, 0}, 1, false}; }
TerminalGlyph line_drawing_byte(char letter) { return {{letter, 0, 0}, 1, true}; }

}  // namespace

const TerminalCharset& utf8_charset() { return UTF8_CHARSET; }

void build_byte_charset(TerminalCharset& charset, const std::int32_t (&characters)[256]) {
  charset.utf8 = false;
  for (int byte = 0; byte < 256; ++byte) {
    std::uint32_t shown = cp437_code_point(static_cast<std::uint8_t>(byte));
    int in_set = byte_in_set(characters, shown);
    char letter = line_drawing_letter(shown);
    TerminalGlyph& glyph = charset.glyphs[byte];
    if (in_set >= 0) {
      glyph = set_byte(static_cast<char>(in_set));
    } else if (letter != 0) {
      glyph = line_drawing_byte(letter);
    } else {
      glyph = set_byte('?');
    }
    charset.typed[byte] = characters[byte];
  }
}

char line_drawing_letter(std::uint32_t code_point) {
  for (const LineLetter& line : LINE_LETTERS) {
    if (line.code_point == code_point) return line.letter;
  }
  return 0;
}

char plain_stand_in(char letter) {
  switch (letter) {
    case 'q': return '-';
    case 'x': return '|';
    case 'l':
    case 'k':
    case 'm':
    case 'j':
    case 't':
    case 'u':
    case 'w':
    case 'v':
    case 'n': return '+';
    default: return '?';
  }
}

Text plain_glyph(const TerminalCharset& charset, std::uint8_t byte) {
  static constexpr char STAND_INS[] = "-|+?";
  const TerminalGlyph& glyph = charset.glyphs[byte];
  if (!glyph.line_drawing) return Text(glyph.bytes, glyph.length);
  char stand_in = plain_stand_in(glyph.bytes[0]);
  for (const char& known : STAND_INS) {
    if (known == stand_in) return Text(&known, 1);
  }
  return Text(&STAND_INS[3], 1);
}

}  // namespace dorva

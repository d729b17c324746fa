#include "morse/morse_code.h"

#include <cstddef>

namespace dorva {
namespace {

struct CodeEntry {
  std::uint32_t code_point;
  const char* code;
};

// Sorted by code point for the search below.
constexpr CodeEntry SIGNS[] = {
    {'!', "-.-.--"}, {'"', ".-..-."}, {'$', "...-..-"}, {'&', ".-..."},  {'\'', ".----."}, {'(', "-.--."},
    {')', "-.--.-"}, {'+', ".-.-."},  {',', "--..--"},  {'-', "-....-"}, {'.', ".-.-.-"},  {'/', "-..-."},
    {'0', "-----"},  {'1', ".----"},  {'2', "..---"},   {'3', "...--"},  {'4', "....-"},   {'5', "....."},
    {'6', "-...."},  {'7', "--..."},  {'8', "---.."},   {'9', "----."},  {':', "---..."},  {';', "-.-.-."},
    {'=', "-...-"},  {'?', "..--.."}, {'@', ".--.-."},  {'A', ".-"},     {'B', "-..."},    {'C', "-.-."},
    {'D', "-.."},    {'E', "."},      {'F', "..-."},    {'G', "--."},    {'H', "...."},    {'I', ".."},
    {'J', ".---"},   {'K', "-.-"},    {'L', ".-.."},    {'M', "--"},     {'N', "-."},      {'O', "---"},
    {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},     {'S', "..."},    {'T', "-"},       {'U', "..-"},
    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},    {'Y', "-.--"},   {'Z', "--.."},    {'_', "..--.-"},
    {0xC0, ".--.-"},  // À
    {0xC4, ".-.-"},   // Ä
    {0xC5, ".--.-"},  // Å
    {0xC6, ".-.-"},   // Æ
    {0xC7, "-.-.."},  // Ç
    {0xC8, ".-..-"},  // È
    {0xC9, "..-.."},  // É
    {0xD1, "--.--"},  // Ñ
    {0xD6, "---."},   // Ö
    {0xD8, "---."},   // Ø
    {0xDC, "..--"},   // Ü
};

struct Prosign {
  const char* name;
  std::uint32_t sign;
  const char* code;
};

// <AR> and <BT> are signs of the table above; the others have their own.
constexpr Prosign PROSIGNS[] = {
    {"AR", '+', ".-.-."},
    {"BT", '=', "-...-"},
    {"SK", PROSIGN_FIRST, "...-.-"},
    {"KN", PROSIGN_FIRST + 1, "-.--."},
    {"BK", PROSIGN_FIRST + 2, "-...-.-"},
    {"SOS", PROSIGN_FIRST + 3, "...---..."},
};

// The letters of Latin-1 from C0h on, and of Latin Extended-A, as the plain
// letters they are sent as; ' ' for none (Þ, ß, the ligatures Ĳ and Œ).
// Letters with a code of their own never get this far.
constexpr char LATIN1_LETTERS[] = "AAAAAA CEEEEIIIIDNOOOOO OUUUUY  ";
constexpr char EXTENDED_A_LETTERS[] =
    "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIII  JJKKKLLLLLLLLLLNNNNNNNNNOOOOOO  "
    "RRRRRRSSSSSSSSTTTTTTUUUUUUUUUUUU"
    "WWYYYZZZZZZS";

struct Replacement {
  std::uint32_t from, to;  // code points from `from` up to `to`...
  char sign;               // ...are sent as this sign
};

constexpr Replacement TYPOGRAPHIC[] = {
    {0x00AB, 0x00AB, '"'},  {0x00BB, 0x00BB, '"'},  // « »
    {0x2010, 0x2015, '-'},                          // hyphens and dashes, – and — among them
    {0x2018, 0x201B, '\''}, {0x201C, 0x201F, '"'},  // single and double quotes
    {0x2032, 0x2032, '\''}, {0x2033, 0x2033, '"'},  // primes
    {0x2212, 0x2212, '-'},                          // the minus sign
};

// Lower-case letters of ASCII and Latin-1 to their capitals.
std::uint32_t capital(std::uint32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 0x20;
  // è (0xE8) becomes È (0xC8). 0xF7 is the division sign, not a letter, and stays as it is; so do
  // ß and ÿ, which lie outside the range.
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
  return cp;
}

}  // namespace

const char* morse_code(std::uint32_t code_point) {
  if (code_point >= PROSIGN_FIRST) {
    for (const Prosign& prosign : PROSIGNS) {
      if (prosign.sign == code_point) return prosign.code;
    }
    return nullptr;
  }
  std::uint32_t cp = capital(code_point);
  std::size_t low = 0;
  std::size_t high = sizeof SIGNS / sizeof SIGNS[0];
  while (low < high) {
    std::size_t middle = (low + high) / 2;
    if (SIGNS[middle].code_point == cp) return SIGNS[middle].code;
    if (SIGNS[middle].code_point < cp) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}

std::uint32_t read_prosign(const std::uint32_t* written, int count, int* length) {
  if (count < 1 || written[0] != '<') return 0;
  for (const Prosign& prosign : PROSIGNS) {
    int at = 1;
    const char* letter = prosign.name;
    while (*letter != '\0' && at < count && capital(written[at]) == static_cast<std::uint32_t>(*letter)) {
      ++letter;
      ++at;
    }
    if (*letter == '\0' && at < count && written[at] == '>') {
      *length = at + 1;
      return prosign.sign;
    }
  }
  return 0;
}

const char* prosign_name(std::uint32_t sign) {
  if (sign < PROSIGN_FIRST) return nullptr;
  for (const Prosign& prosign : PROSIGNS) {
    if (prosign.sign == sign) return prosign.name;
  }
  return nullptr;
}

std::uint32_t morse_sent_as(std::uint32_t code_point) {
  if (morse_code(code_point) != nullptr) return code_point;
  std::uint32_t cp = capital(code_point);
  char letter = ' ';
  if (cp >= 0xC0 && cp < 0xE0) letter = LATIN1_LETTERS[cp - 0xC0];
  if (cp == 0xFF) letter = 'Y';
  if (cp >= 0x100 && cp < 0x180) letter = EXTENDED_A_LETTERS[cp - 0x100];
  if (letter != ' ') return static_cast<unsigned char>(letter);
  for (const Replacement& replacement : TYPOGRAPHIC) {
    if (code_point >= replacement.from && code_point <= replacement.to) {
      return static_cast<unsigned char>(replacement.sign);
    }
  }
  return code_point;
}

bool morse_left_out(std::uint32_t code_point) {
  bool control = code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
  return !control && !morse_blank(code_point) && morse_code(morse_sent_as(code_point)) == nullptr;
}

bool morse_blank(std::uint32_t code_point) {
  // 0x09 to 0x0D runs from tab to carriage return. 0xFEFF counts as a blank anywhere in the text,
  // not just at its start.
  return code_point == ' ' || (code_point >= 0x09 && code_point <= 0x0D) || code_point == 0xA0 || code_point == 0xFEFF;
}

}  // namespace dorva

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

// Lower-case letters of ASCII and Latin-1 to their capitals.
std::uint32_t capital(std::uint32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 0x20;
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

bool morse_left_out(std::uint32_t code_point) { return code_point == '#'; }

bool morse_blank(std::uint32_t code_point) {
  return code_point == ' ' || (code_point >= 0x09 && code_point <= 0x0D) || code_point == 0xA0 || code_point == 0xFEFF;
}

}  // namespace dorva

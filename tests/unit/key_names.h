// Keys by name, for tables of expected keys and readable failures.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/keys/keys.h"

namespace dorva {

// Turns a key into text for failure messages by using its kind as an index into a table of names;
// a character key also gets its byte in hex, so typed(0x8A) reads "CHARACTER 8Ah".
inline std::string describe(Key key) {
  // The order is the rule here: each name must sit at the numeric value of its KeyKind, so a
  // change to that enum needs the same change here.
  static const char* const names[] = {
      "CHARACTER",          "ENTER",   "LEFT",      "RIGHT",  "HOME",   "END", "WORD_LEFT", "WORD_RIGHT",
      "DELETE_TO_END",      "ERASE",   "BACKSPACE", "DELETE", "INSERT", "TAB", "KEY_LINE",  "BREAK",
      "IGNORED_INSERT_OFF", "IGNORED", "REFUSED"};
  std::string name = names[static_cast<int>(key.kind)];
  if (key.kind == KeyKind::CHARACTER) {
    char hex[8];
    // A one-byte value takes four characters and the terminator, five of the eight.
    std::snprintf(hex, sizeof hex, " %02Xh", key.byte);
    name += hex;
  }
  return name;
}

namespace keys {

// The byte stays 0 because describe prints it for CHARACTER alone.
constexpr Key named(KeyKind kind) { return {kind, 0}; }
constexpr Key typed(std::uint8_t byte) { return {KeyKind::CHARACTER, byte}; }

// CHARACTER has no constant, as it needs a byte: use typed. INSERT_OFF is described as
// "IGNORED_INSERT_OFF".
inline constexpr Key ENTER = named(KeyKind::ENTER), LEFT = named(KeyKind::LEFT), RIGHT = named(KeyKind::RIGHT),
                     HOME = named(KeyKind::HOME), END = named(KeyKind::END), WORD_LEFT = named(KeyKind::WORD_LEFT),
                     WORD_RIGHT = named(KeyKind::WORD_RIGHT), DELETE_TO_END = named(KeyKind::DELETE_TO_END),
                     ERASE = named(KeyKind::ERASE), BACKSPACE = named(KeyKind::BACKSPACE),
                     DELETE = named(KeyKind::DELETE), INSERT = named(KeyKind::INSERT), TAB = named(KeyKind::TAB),
                     KEY_LINE = named(KeyKind::KEY_LINE), BREAK = named(KeyKind::BREAK),
                     INSERT_OFF = named(KeyKind::IGNORED_INSERT_OFF), IGNORED = named(KeyKind::IGNORED),
                     REFUSED = named(KeyKind::REFUSED);

}  // namespace keys
}  // namespace dorva

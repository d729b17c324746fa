// The keys the answer editor acts on, whatever the keyboard sent for them.
#pragma once

#include <cstdint>

namespace dorva {

enum class KeyKind : std::uint8_t {
  CHARACTER,      // `byte` enters the answer (a code page 437 byte)
  ENTER, LEFT, RIGHT, HOME, END, WORD_LEFT, WORD_RIGHT,
  DELETE_TO_END,  // Ctrl+End, Ctrl+E
  ERASE,          // Esc, Ctrl+U
  BACKSPACE, DELETE, INSERT, TAB,
  KEY_LINE,       // Ctrl+T
  BREAK,          // Ctrl+C
  IGNORED_INSERT_OFF,  // Ctrl+J: nothing happens but insert mode goes off
  IGNORED,        // F1 to F12 without modifiers
  REFUSED,        // beep
};

struct Key { KeyKind kind; std::uint8_t byte; };  // byte only for CHARACTER

}  // namespace dorva

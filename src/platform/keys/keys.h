// The keys the answer editor acts on, whatever the keyboard sent for them.
#pragma once

#include <cstdint>

namespace dorva {

enum class KeyKind : std::uint8_t {
  CHARACTER,  // `byte` enters the answer (a code page 437 byte)
  ENTER,
  LEFT,
  RIGHT,
  HOME,
  END,
  WORD_LEFT,
  WORD_RIGHT,
  DELETE_TO_END,  // Ctrl+End, Ctrl+E
  ERASE,          // Esc, Ctrl+U
  BACKSPACE,
  DELETE,
  INSERT,
  TAB,
  KEY_LINE,            // Ctrl+T
  BREAK,               // Ctrl+C
  IGNORED_INSERT_OFF,  // Ctrl+J: nothing happens but insert mode goes off
  IGNORED,             // F1 to F12 without modifiers
  REFUSED,             // beep
};

// Which key was pressed, where the kind alone does not tell: F1 to F12 (each
// IGNORED), Ctrl+D and Ctrl+Z (which type the same glyphs as a typed U+2666
// and U+2192). The answer editor goes by kind and byte only; `dorva copy`
// ends on F10 and Ctrl+D, and `dorva play` and `dorva copy` stop the job on
// Ctrl+Z.
enum class KeyName : std::uint8_t {
  NONE,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  CTRL_D,
  CTRL_Z,
};

struct Key {
  KeyKind kind;
  std::uint8_t byte;  // only for CHARACTER
  KeyName name = KeyName::NONE;
};

}  // namespace dorva

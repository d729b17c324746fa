// The key events of the Windows console as editing keys. An event carries a
// virtual key, the state of the shift keys and the UTF-16 unit the keyboard
// layout made of them; this file takes them as plain numbers, so the table is
// the same on every system and is tested on every system.
//
// The keys follow the PC keyboard as the terminal key decoder does
// (key_decoder.h): the cursor and editing keys and F1-F12 by virtual key,
// with Shift dropped and the Ctrl forms that have a meaning; every other key
// by the character it types, the Ctrl+letter bytes through the same control
// table, other characters as their code page 437 byte or refused. Alt with a
// key is refused; Ctrl+Alt, which is how the console reports AltGr, types the
// character the layout gives (AltGr+è is "[" on an Italian keyboard). Esc is
// the Esc key whatever character comes with it. A character typed with Alt
// and the numeric keypad arrives when Alt is released.
#pragma once

#include <cstdint>

#include "platform/keys/keys.h"

namespace dorva {

// The control-key state bits, with the values the console gives them.
inline constexpr std::uint32_t CONSOLE_RIGHT_ALT = 0x0001;
inline constexpr std::uint32_t CONSOLE_LEFT_ALT = 0x0002;
inline constexpr std::uint32_t CONSOLE_RIGHT_CTRL = 0x0004;
inline constexpr std::uint32_t CONSOLE_LEFT_CTRL = 0x0008;
inline constexpr std::uint32_t CONSOLE_SHIFT = 0x0010;
inline constexpr std::uint32_t CONSOLE_NUM_LOCK = 0x0020;
inline constexpr std::uint32_t CONSOLE_SCROLL_LOCK = 0x0040;
inline constexpr std::uint32_t CONSOLE_CAPS_LOCK = 0x0080;
inline constexpr std::uint32_t CONSOLE_ENHANCED_KEY = 0x0100;  // the grey keys, not the keypad's

struct ConsoleKeyEvent {
  bool key_down;              // pressed (or repeated); false when released
  std::uint16_t virtual_key;  // 0 when the console made up the event from a character
  std::uint32_t control_state;
  std::uint16_t character;  // UTF-16 code unit; 0 when the key types none
};

// The key an event stands for; false when it is none (a key released, Shift
// or Ctrl alone, a dead key, a digit of an Alt+keypad number).
bool key_of_console_event(const ConsoleKeyEvent& event, Key& key);

}  // namespace dorva

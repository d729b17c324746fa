#include "platform/keys/console_keys.h"

#include "platform/keys/key_decoder.h"
#include "platform/text/utf8.h"

namespace dorva {
namespace {

// The virtual keys of the table (the console's own numbers).
constexpr std::uint16_t VK_TAB = 0x09;
constexpr std::uint16_t VK_CLEAR = 0x0C;  // keypad 5 without Num Lock
constexpr std::uint16_t VK_ALT = 0x12;
constexpr std::uint16_t VK_ESCAPE = 0x1B;
constexpr std::uint16_t VK_PAGE_UP = 0x21;
constexpr std::uint16_t VK_INSERT = 0x2D;
constexpr std::uint16_t VK_DELETE = 0x2E;
constexpr std::uint16_t VK_NUMPAD0 = 0x60;
constexpr std::uint16_t VK_NUMPAD9 = 0x69;
constexpr std::uint16_t VK_F1 = 0x70;
constexpr std::uint16_t VK_F12 = 0x7B;

constexpr Key REFUSED{KeyKind::REFUSED, 0};

// Page Up to Down arrow are 21h-28h in this order.
constexpr PcKey NAVIGATION_KEYS[] = {
    PcKey::PAGE_UP, PcKey::PAGE_DOWN, PcKey::END, PcKey::HOME, PcKey::LEFT, PcKey::UP, PcKey::RIGHT, PcKey::DOWN,
};

bool pc_key_of(std::uint16_t virtual_key, PcKey& pc) {
  if (virtual_key >= VK_PAGE_UP && virtual_key < VK_PAGE_UP + 8) {
    pc = NAVIGATION_KEYS[virtual_key - VK_PAGE_UP];
  } else if (virtual_key == VK_INSERT) {
    pc = PcKey::INSERT;
  } else if (virtual_key == VK_DELETE) {
    pc = PcKey::DELETE;
  } else if (virtual_key >= VK_F1 && virtual_key <= VK_F12) {
    pc = static_cast<PcKey>(static_cast<int>(PcKey::F1) + (virtual_key - VK_F1));
  } else {
    return false;
  }
  return true;
}

// A key of the numeric keypad, with Num Lock on (the digits) or off (the
// cursor keys, which then do not carry the enhanced bit, and keypad 5).
bool on_keypad(const ConsoleKeyEvent& event) {
  std::uint16_t vk = event.virtual_key;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return true;
  if (vk == VK_CLEAR) return true;
  bool navigation = (vk >= VK_PAGE_UP && vk < VK_PAGE_UP + 8) || vk == VK_INSERT;
  return navigation && (event.control_state & CONSOLE_ENHANCED_KEY) == 0;
}

// A character goes through the terminal decoder as its UTF-8 bytes, so that
// both keyboards share one table: control bytes, 7Fh, and the code page 437
// byte of every other character (or the refusal).
Key key_of_character(std::uint16_t unit) {
  char text[4];
  int count = utf8_write(unit, text);
  std::uint8_t bytes[4];
  for (int i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(text[i]);
  return decode_terminal_key(bytes, count, false).key;
}

bool is_high_surrogate(std::uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(std::uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool key_of_console_event(const ConsoleKeyEvent& event, Key& key) {
  std::uint32_t state = event.control_state;
  bool shift = (state & CONSOLE_SHIFT) != 0;
  bool ctrl = (state & (CONSOLE_LEFT_CTRL | CONSOLE_RIGHT_CTRL)) != 0;
  bool alt = (state & (CONSOLE_LEFT_ALT | CONSOLE_RIGHT_ALT)) != 0;
  bool alt_only = alt && !ctrl;
  std::uint16_t vk = event.virtual_key;
  std::uint16_t unit = event.character;

  if (!event.key_down) {
    // The character of an Alt+keypad number comes with the release of Alt.
    if (vk != VK_ALT || unit == 0 || is_low_surrogate(unit)) return false;
    key = is_high_surrogate(unit) ? REFUSED : key_of_character(unit);
    return true;
  }
  if (alt_only && on_keypad(event)) return false;  // a digit of an Alt+keypad number
  if (vk == VK_ESCAPE) {
    key = alt_only ? REFUSED : Key{KeyKind::ERASE, 0};
    return true;
  }
  PcKey pc;
  if (pc_key_of(vk, pc)) {
    unsigned modifiers = (shift ? KEY_SHIFT : 0) | (ctrl ? KEY_CTRL : 0) | (alt ? KEY_ALT : 0);
    key = key_of_pc_key(pc, modifiers);
    return true;
  }
  if (vk == VK_TAB) {
    key = shift || ctrl || alt ? REFUSED : Key{KeyKind::TAB, 0};  // Shift+Tab is the back tab
    return true;
  }
  if (vk == VK_CLEAR) {
    key = REFUSED;
    return true;
  }
  // What is left types a character, or nothing at all: Shift, Ctrl, Alt and
  // the lock keys alone, a dead key waiting for the next, Ctrl with a key
  // that has no control byte.
  if (unit == 0 || is_low_surrogate(unit)) return false;
  if (alt_only || is_high_surrogate(unit) || (alt && unit < 0x20)) {
    key = REFUSED;
    return true;
  }
  key = key_of_character(unit);
  return true;
}

}  // namespace dorva

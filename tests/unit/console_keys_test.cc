/*
 * Feeds made-up Windows console key events to key_of_console_event and checks both its answer,
 * whether the event is a key at all, and the Key it writes. One large table covers editing keys,
 * modifiers, text and events that must yield nothing; a second checks the names given to certain
 * keys, and a last loop goes through code page 437 byte by byte. The events are plain values, so
 * no console is needed.
 */
#include "platform/keys/console_keys.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "key_names.h"
#include "platform/text/cp437.h"

namespace dorva {
namespace {

using namespace keys;

// Virtual keys as the console numbers them.
enum : std::uint16_t {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  // With Num Lock off the keypad sends cursor keys instead of digits: 5 arrives as VK_CLEAR and 3
  // as VK_NEXT, the same virtual key as Page Down.
  VK_CLEAR = 0x0C,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_NUMPAD1 = 0x61,
  VK_NUMPAD3 = 0x63,
  VK_DECIMAL = 0x6E,
  // Function keys are numbered in a row, which is why F9 and F10 can be written below as VK_F1 + 8
  // and VK_F1 + 9.
  VK_F1 = 0x70,
  VK_F5 = 0x74,
  VK_F12 = 0x7B,
  VK_NUMLOCK = 0x90,
  // What the OEM keys type depends on the keyboard layout, so the character has to be taken from
  // the event and not from the virtual key.
  VK_OEM_1 = 0xBA,
  VK_OEM_4 = 0xDB,
  VK_OEM_7 = 0xDE,
  // Windows uses this virtual key to deliver a Unicode character that no physical key stands for.
  VK_PACKET = 0xE7,
};

// Windows reports AltGr as right Alt together with left Ctrl, hence the two bits in ALTGR. GREY
// marks the keys outside the keypad, and keypad Enter; for the cursor keys it is the one
// difference between the two sets.
constexpr std::uint32_t SHIFT = CONSOLE_SHIFT, CTRL = CONSOLE_LEFT_CTRL, RCTRL = CONSOLE_RIGHT_CTRL,
                        ALT = CONSOLE_LEFT_ALT, ALTGR = CONSOLE_RIGHT_ALT | CONSOLE_LEFT_CTRL,
                        GREY = CONSOLE_ENHANCED_KEY, NUM = CONSOLE_NUM_LOCK, CAPS = CONSOLE_CAPS_LOCK;

// One event and what it must give. A key that does nothing useful is still a key, with REFUSED as
// its value; is_key is false only for events that must pass without any effect, such as a modifier
// alone or a release.
struct Case {
  const char* name;
  ConsoleKeyEvent event;
  bool is_key;
  Key key;
};

// A press; unit is the UTF-16 unit the event carries, 0 when it has no character.
constexpr ConsoleKeyEvent down(std::uint16_t vk, std::uint32_t state, std::uint16_t unit) {
  return {true, vk, state, unit};
}
// A release. It yields a key in one case only, when Alt comes up carrying the character composed
// on the keypad.
constexpr ConsoleKeyEvent up(std::uint16_t vk, std::uint32_t state, std::uint16_t unit) {
  return {false, vk, state, unit};
}

constexpr Key NONE = REFUSED;  // the key of a case that is no key is not looked at

// Several rows differ in one field to show what decides. VK_NEXT with Alt is a digit being
// composed without GREY, but a refused Page Down with it. Ctrl+Alt+è types [ because the event
// carries that character, while the same modifiers with 01h are refused and with no character are
// no key. An emoji arrives as two surrogates: the high one is refused and the low one is no key,
// so one emoji gives one refusal, not two. Num Lock and Caps Lock bits must not change an editing
// key or a letter's own character.
const Case CASES[] = {
    // Editing keys, grey (enhanced) and on the keypad without Num Lock alike
    {"Enter", down(VK_RETURN, 0, '\r'), true, ENTER},
    {"keypad Enter", down(VK_RETURN, GREY, '\r'), true, ENTER},
    {"Shift+Enter", down(VK_RETURN, SHIFT, '\r'), true, ENTER},
    {"Ctrl+Enter (0Ah)", down(VK_RETURN, CTRL, '\n'), true, INSERT_OFF},
    {"Left", down(VK_LEFT, GREY, 0), true, LEFT},
    {"keypad Left", down(VK_LEFT, 0, 0), true, LEFT},
    {"Right", down(VK_RIGHT, GREY, 0), true, RIGHT},
    {"Home", down(VK_HOME, GREY, 0), true, HOME},
    {"End", down(VK_END, GREY | NUM, 0), true, END},
    {"Shift+Home", down(VK_HOME, GREY | SHIFT, 0), true, HOME},
    {"Ctrl+Left", down(VK_LEFT, GREY | CTRL, 0), true, WORD_LEFT},
    {"right Ctrl+Right", down(VK_RIGHT, GREY | RCTRL, 0), true, WORD_RIGHT},
    {"Ctrl+Shift+Left", down(VK_LEFT, GREY | CTRL | SHIFT, 0), true, WORD_LEFT},
    {"Ctrl+End", down(VK_END, GREY | CTRL, 0), true, DELETE_TO_END},
    {"Ctrl+Home", down(VK_HOME, GREY | CTRL, 0), true, REFUSED},
    {"Alt+Left", down(VK_LEFT, GREY | ALT, 0), true, REFUSED},
    {"Ins", down(VK_INSERT, GREY, 0), true, INSERT},
    {"Del", down(VK_DELETE, GREY, 0), true, DELETE},
    {"keypad Del", down(VK_DELETE, 0, 0), true, DELETE},
    {"Ctrl+Del", down(VK_DELETE, GREY | CTRL, 0), true, REFUSED},
    {"Up", down(VK_UP, GREY, 0), true, REFUSED},
    {"Down", down(VK_DOWN, GREY, 0), true, REFUSED},
    {"Page Up", down(VK_PRIOR, GREY, 0), true, REFUSED},
    {"Page Down", down(VK_NEXT, GREY, 0), true, REFUSED},
    {"keypad 5", down(VK_CLEAR, 0, 0), true, REFUSED},
    {"Backspace", down(VK_BACK, 0, '\b'), true, BACKSPACE},
    {"Ctrl+Backspace (7Fh)", down(VK_BACK, CTRL, 0x7F), true, BACKSPACE},
    {"Alt+Backspace", down(VK_BACK, ALT, '\b'), true, REFUSED},
    {"Tab", down(VK_TAB, 0, '\t'), true, TAB},
    {"Shift+Tab", down(VK_TAB, SHIFT, '\t'), true, REFUSED},
    {"Ctrl+Tab", down(VK_TAB, CTRL, 0), true, REFUSED},
    // Esc whatever character it carries
    {"Esc", down(VK_ESCAPE, 0, 0x1B), true, ERASE},
    {"Esc without a character", down(VK_ESCAPE, 0, 0), true, ERASE},
    {"Shift+Esc", down(VK_ESCAPE, SHIFT, 0x1B), true, ERASE},
    {"Alt+Esc", down(VK_ESCAPE, ALT, 0x1B), true, REFUSED},
    {"Ctrl+[", down(VK_OEM_4, CTRL, 0x1B), true, ERASE},
    // Function keys
    {"F1", down(VK_F1, 0, 0), true, IGNORED},
    {"F5", down(VK_F5, 0, 0), true, IGNORED},
    {"F12", down(VK_F12, GREY, 0), true, IGNORED},
    {"Shift+F1", down(VK_F1, SHIFT, 0), true, REFUSED},
    {"Ctrl+F5", down(VK_F5, CTRL, 0), true, REFUSED},
    // Ctrl with a letter: the control byte and its meaning
    {"Ctrl+C", down('C', CTRL, 0x03), true, BREAK},
    {"Ctrl+T", down('T', CTRL, 0x14), true, KEY_LINE},
    {"Ctrl+U", down('U', CTRL, 0x15), true, ERASE},
    {"Ctrl+E", down('E', CTRL, 0x05), true, DELETE_TO_END},
    {"Ctrl+R", down('R', RCTRL, 0x12), true, INSERT},
    {"Ctrl+B", down('B', CTRL, 0x02), true, WORD_LEFT},
    {"Ctrl+H", down('H', CTRL, 0x08), true, BACKSPACE},
    {"Ctrl+G", down('G', CTRL, 0x07), true, REFUSED},
    {"Ctrl+A enters 01h", down('A', CTRL, 0x01), true, typed(0x01)},
    {"Ctrl+Shift+Z enters 1Ah", down('Z', CTRL | SHIFT, 0x1A), true, typed(0x1A)},
    {"Ctrl+2, no character", down('2', CTRL, 0), false, NONE},
    // Alt with a key is refused; Ctrl+Alt is AltGr and types its character
    {"Alt+A", down('A', ALT, 'a'), true, REFUSED},
    {"right Alt alone (no AltGr on the layout)", down('A', CONSOLE_RIGHT_ALT, 'a'), true, REFUSED},
    {"Ctrl+Alt+A, no character", down('A', CTRL | ALT, 0), false, NONE},
    {"Ctrl+Alt+A as 01h", down('A', CTRL | ALT, 0x01), true, REFUSED},
    {"AltGr+è is [", down(VK_OEM_1, ALTGR, '['), true, typed('[')},
    {"AltGr+ò is @", down(0xC0, ALTGR, '@'), true, typed('@')},
    {"AltGr+à is #", down(VK_OEM_7, ALTGR, '#'), true, typed('#')},
    {"AltGr+E is the euro, not in code page 437", down('E', ALTGR, 0x20AC), true, REFUSED},
    {"left Ctrl+Alt+è as AltGr", down(VK_OEM_1, CTRL | ALT, '['), true, typed('[')},
    // Text
    {"letter", down('A', 0, 'a'), true, typed('a')},
    {"Shift+letter", down('A', SHIFT, 'A'), true, typed('A')},
    {"Caps Lock letter", down('A', CAPS, 'A'), true, typed('A')},
    {"space", down(VK_SPACE, 0, ' '), true, typed(' ')},
    {"keypad digit with Num Lock", down(VK_NUMPAD1, NUM, '1'), true, typed('1')},
    {"keypad point with Num Lock (Italian comma)", down(VK_DECIMAL, NUM, ','), true, typed(',')},
    {"è on the Italian key", down(VK_OEM_1, 0, 0x00E8), true, typed(0x8A)},
    {"è made up by the console (virtual key 0)", down(0, 0, 0x00E8), true, typed(0x8A)},
    {"à typed as a packet", down(VK_PACKET, 0, 0x00E0), true, typed(0x85)},
    {"°", down(0xBF, SHIFT, 0x00B0), true, typed(0xF8)},
    {"box corner", down(0, 0, 0x2554), true, typed(0xC9)},
    {"no-break space", down(0, 0, 0x00A0), true, typed(0xFF)},
    {"glyph of 01h", down(0, 0, 0x263A), true, typed(0x01)},
    {"glyph of 03h, which the screen would act on", down(0, 0, 0x2665), true, REFUSED},
    {"a character code page 437 lacks", down(0, 0, 0x0153), true, REFUSED},
    {"high surrogate of an emoji", down(0, 0, 0xD83D), true, REFUSED},
    {"low surrogate of the same", down(0, 0, 0xDE00), false, NONE},
    // No key at all
    {"Shift alone", down(VK_SHIFT, SHIFT, 0), false, NONE},
    {"Ctrl alone", down(VK_CONTROL, CTRL, 0), false, NONE},
    {"Alt alone", down(VK_MENU, ALT, 0), false, NONE},
    {"Caps Lock", down(VK_CAPITAL, CAPS, 0), false, NONE},
    {"Num Lock", down(VK_NUMLOCK, NUM | GREY, 0), false, NONE},
    {"dead key", down(0xDD, 0, 0), false, NONE},
    {"letter released", up('A', 0, 'a'), false, NONE},
    {"Enter released", up(VK_RETURN, 0, '\r'), false, NONE},
    // Alt with keypad digits: nothing until Alt is released with the character
    {"Alt+keypad 1 with Num Lock", down(VK_NUMPAD1, ALT | NUM, 0), false, NONE},
    {"Alt+keypad 3 without Num Lock", down(VK_NEXT, ALT, 0), false, NONE},
    {"Alt+keypad 5 without Num Lock", down(VK_CLEAR, ALT, 0), false, NONE},
    {"Alt+grey Page Down is refused", down(VK_NEXT, ALT | GREY, 0), true, REFUSED},
    {"Alt released with è (Alt+138)", up(VK_MENU, 0, 0x00E8), true, typed(0x8A)},
    {"Alt released with ♥ (Alt+3)", up(VK_MENU, 0, 0x2665), true, REFUSED},
    {"Alt released with nothing", up(VK_MENU, 0, 0), false, NONE},
    {"Alt released after keypad 3", up(VK_NUMPAD3, ALT | NUM, 0), false, NONE},
};

TEST(ConsoleKeys, EachEventAsTheKeyItStandsFor) {
  for (const Case& c : CASES) {
    // No row expects the character EEh, so a conversion that returns true without writing the key
    // fails the comparison.
    Key key{KeyKind::CHARACTER, 0xEE};
    bool is_key = key_of_console_event(c.event, key);
    EXPECT_EQ(is_key, c.is_key) << c.name;
    // The key is compared only when both sides say there is one; a disagreement has already been
    // reported by the check before, and the key would then mean nothing.
    if (is_key && c.is_key) {
      EXPECT_EQ(describe(key), describe(c.key)) << c.name;
    }
  }
}

// Every byte from 20h up is typed by the character of its own glyph, as the
// console's Unicode keyboard delivers it.
TEST(ConsoleKeys, F10CtrlDAndCtrlZAreNamed) {
  struct Named {
    const char* name;
    ConsoleKeyEvent event;
    KeyName key;
  };
  // The two typed symbols are the code page 437 glyphs of 04h and 1Ah, the very bytes that Ctrl+D
  // and Ctrl+Z carry. They must come out with no name, so that typing the symbol is not taken for
  // the control key. Ctrl+F10 has no name either, as the name belongs to the plain key.
  const Named cases[] = {
      {"F10", down(VK_F1 + 9, 0, 0), KeyName::F10},
      {"F9", down(VK_F1 + 8, 0, 0), KeyName::F9},
      {"Ctrl+F10", down(VK_F1 + 9, CTRL, 0), KeyName::NONE},
      {"Ctrl+D", down('D', CTRL, 0x04), KeyName::CTRL_D},
      {"typed U+2666", down(VK_PACKET, 0, 0x2666), KeyName::NONE},
      {"Ctrl+Z", down('Z', CTRL, 0x1A), KeyName::CTRL_Z},
      {"typed U+2192", down(VK_PACKET, 0, 0x2192), KeyName::NONE},
  };
  for (const Named& c : cases) {
    Key key{};
    // Every case here is a key, named or not. A false answer ends the test, since the name of a
    // key that was not written would prove nothing.
    ASSERT_TRUE(key_of_console_event(c.event, key)) << c.name;
    EXPECT_EQ(static_cast<int>(key.name), static_cast<int>(c.key)) << c.name;
  }
}

TEST(ConsoleKeys, TheGlyphOfEveryByteTypesThatByte) {
  // The range starts at 20h because glyphs of lower bytes can be refused, as that of 03h is in
  // CASES, and stops before FFh, whose no-break space has its own row there.
  for (int byte = 0x20; byte <= 0xFE; ++byte) {
    Key key{};
    // The byte makes a round trip: 8Ah becomes U+00E8, which is sent with virtual key 0 and no
    // modifiers and must come back as 8Ah. With no virtual key to go by, only the character can
    // decide the result.
    std::uint16_t unit = cp437_code_point(static_cast<std::uint8_t>(byte));
    ASSERT_TRUE(key_of_console_event(down(0, 0, unit), key)) << byte;
    EXPECT_EQ(describe(key), describe(typed(static_cast<std::uint8_t>(byte)))) << std::hex << unit;
  }
}

}  // namespace
}  // namespace dorva

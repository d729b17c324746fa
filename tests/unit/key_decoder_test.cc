/*
 * Checks how bytes from a terminal or from redirected input become editor keys. Most tests run
 * tables of byte strings through a decoder and compare three results: the key, how many bytes it
 * took, and whether the decoder asks for more. The flag passed with the bytes says whether more
 * may follow, and much here turns on it: the same unfinished bytes wait while it is true and are
 * decided once it is false. Terminal input is covered first, then redirected input, then terminals
 * with a Latin-1 set and those read by line.
 */
#include "platform/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "key_names.h"
#include "latin1_charset.h"

namespace dorva {
namespace {

using namespace std::string_view_literals;

using namespace keys;

// The bytes go into a buffer of exactly their size, so that the address
// sanitizer catches any read past `count`.
DecodedKey decode(std::string_view bytes, bool more_may_follow) {
  std::vector<std::uint8_t> buffer(bytes.begin(), bytes.end());
  // No character set is passed, and characters are then read as UTF-8. The Latin-1 test further
  // down calls the decoder itself, with its set as a fourth argument.
  return decode_terminal_key(buffer.data(), static_cast<int>(buffer.size()), more_may_follow);
}

// Three tests share these rows, so a new row must hold in all of them: it decodes whole with or
// without more to come, it leaves following bytes alone, and each shorter beginning of it waits. A
// lone Esc can't be a row, because it waits while more may follow.
struct Scenario {
  const char* name;
  // The view carries its own length, which is why the row for byte 00h uses the sv suffix; a plain
  // literal would end at the NUL and be empty. Some literals are split in two because a hex escape
  // swallows every hex digit after it: "\x1bA" would be read as one number, 1BAh.
  std::string_view bytes;
  Key key;
};

// Each key as the terminals send it; every one is complete in its bytes.
const Scenario SCENARIOS[] = {
    // Control keys
    {"Enter", "\r", ENTER},
    {"Ctrl+J", "\n", INSERT_OFF},
    {"Ctrl+]", "\x1d", LEFT},
    {"Ctrl+\\", "\x1c", RIGHT},
    {"Ctrl+K", "\x0b", HOME},
    {"Ctrl+N", "\x0e", END},
    {"Ctrl+B", "\x02", WORD_LEFT},
    {"Ctrl+F", "\x06", WORD_RIGHT},
    {"Ctrl+E", "\x05", DELETE_TO_END},
    {"Ctrl+U", "\x15", ERASE},
    {"Backspace", "\x7f", BACKSPACE},
    {"Ctrl+H", "\x08", BACKSPACE},
    {"Ctrl+R", "\x12", INSERT},
    {"Tab", "\t", TAB},
    {"Ctrl+T", "\x14", KEY_LINE},
    {"Ctrl+C", "\x03", BREAK},
    {"Ctrl+G", "\x07", REFUSED},
    {"Ctrl+L", "\x0c", REFUSED},
    {"Ctrl+@", "\0"sv, REFUSED},
    {"Ctrl+^", "\x1e", REFUSED},
    {"Ctrl+_", "\x1f", REFUSED},
    {"Ctrl+A", "\x01", typed(0x01)},
    {"Ctrl+D", "\x04", typed(0x04)},
    {"Ctrl+O", "\x0f", typed(0x0F)},
    {"Ctrl+P", "\x10", typed(0x10)},
    {"Ctrl+Q", "\x11", typed(0x11)},
    {"Ctrl+S", "\x13", typed(0x13)},
    {"Ctrl+V", "\x16", typed(0x16)},
    {"Ctrl+W", "\x17", typed(0x17)},
    {"Ctrl+X", "\x18", typed(0x18)},
    {"Ctrl+Y", "\x19", typed(0x19)},
    {"Ctrl+Z", "\x1a", typed(0x1A)},
    {"space", " ", typed(' ')},
    {"letter", "a", typed('a')},
    {"capital", "Z", typed('Z')},
    {"tilde", "~", typed('~')},
    {"bracket", "[", typed('[')},
    // xterm, VTE, tmux: normal and application cursor modes
    {"Left", "\x1b[D", LEFT},
    {"Right", "\x1b[C", RIGHT},
    {"Up", "\x1b[A", REFUSED},
    {"Down", "\x1b[B", REFUSED},
    {"Home", "\x1b[H", HOME},
    {"End", "\x1b[F", END},
    {"Left (application)", "\x1bOD", LEFT},
    {"Right (application)", "\x1bOC", RIGHT},
    {"Up (application)", "\x1bOA", REFUSED},
    {"Down (application)", "\x1bOB", REFUSED},
    {"Home (application)", "\x1bOH", HOME},
    {"End (application)", "\x1bOF", END},
    {"Ins", "\x1b[2~", INSERT},
    {"Del", "\x1b[3~", DELETE},
    {"PgUp", "\x1b[5~", REFUSED},
    {"PgDn", "\x1b[6~", REFUSED},
    {"F1", "\x1bOP", IGNORED},
    {"F2", "\x1bOQ", IGNORED},
    {"F3", "\x1bOR", IGNORED},
    {"F4", "\x1bOS", IGNORED},
    {"F5", "\x1b[15~", IGNORED},
    {"F6", "\x1b[17~", IGNORED},
    {"F7", "\x1b[18~", IGNORED},
    {"F8", "\x1b[19~", IGNORED},
    {"F9", "\x1b[20~", IGNORED},
    {"F10", "\x1b[21~", IGNORED},
    {"F11", "\x1b[23~", IGNORED},
    {"F12", "\x1b[24~", IGNORED},
    // xterm modifier forms
    {"Ctrl+Left", "\x1b[1;5D", WORD_LEFT},
    {"Ctrl+Right", "\x1b[1;5C", WORD_RIGHT},
    {"Ctrl+End", "\x1b[1;5F", DELETE_TO_END},
    {"Ctrl+Home", "\x1b[1;5H", REFUSED},
    {"Ctrl+PgDn", "\x1b[6;5~", REFUSED},
    {"Ctrl+PgUp", "\x1b[5;5~", REFUSED},
    {"Ctrl+Up", "\x1b[1;5A", REFUSED},
    {"Ctrl+Ins", "\x1b[2;5~", REFUSED},
    {"Ctrl+Del", "\x1b[3;5~", REFUSED},
    {"Shift+Left", "\x1b[1;2D", LEFT},
    {"Shift+Right", "\x1b[1;2C", RIGHT},
    {"Shift+Home", "\x1b[1;2H", HOME},
    {"Shift+End", "\x1b[1;2F", END},
    {"Shift+Ins", "\x1b[2;2~", INSERT},
    {"Shift+Del", "\x1b[3;2~", DELETE},
    {"Shift+Up", "\x1b[1;2A", REFUSED},
    {"Ctrl+Shift+Left", "\x1b[1;6D", WORD_LEFT},
    {"Ctrl+Shift+End", "\x1b[1;6F", DELETE_TO_END},
    {"Alt+Left", "\x1b[1;3D", REFUSED},
    {"Alt+Shift+Right", "\x1b[1;4C", REFUSED},
    {"Ctrl+Alt+Left", "\x1b[1;7D", REFUSED},
    {"Meta+Left", "\x1b[1;9D", REFUSED},
    {"Alt+Del", "\x1b[3;3~", REFUSED},
    {"Shift+F1", "\x1b[1;2P", REFUSED},
    {"Ctrl+F4", "\x1b[1;5S", REFUSED},
    {"Shift+F5", "\x1b[15;2~", REFUSED},
    {"Alt+F12", "\x1b[24;3~", REFUSED},
    {"Left, modifier field empty", "\x1b[1;D", LEFT},
    {"Shift+F1 (old xterm)", "\x1bO2P", REFUSED},
    {"Ctrl+Left (old xterm)", "\x1bO5D", WORD_LEFT},
    // VT220 style: Linux console, tmux, screen, rxvt
    {"Home (VT220)", "\x1b[1~", HOME},
    {"End (VT220)", "\x1b[4~", END},
    {"Home (rxvt)", "\x1b[7~", HOME},
    {"End (rxvt)", "\x1b[8~", END},
    {"F1 (rxvt)", "\x1b[11~", IGNORED},
    {"F2 (rxvt)", "\x1b[12~", IGNORED},
    {"F3 (rxvt)", "\x1b[13~", IGNORED},
    {"F4 (rxvt)", "\x1b[14~", IGNORED},
    {"F1 (console)", "\x1b[[A", IGNORED},
    {"F2 (console)", "\x1b[[B", IGNORED},
    {"F3 (console)", "\x1b[[C", IGNORED},
    {"F4 (console)", "\x1b[[D", IGNORED},
    {"F5 (console)", "\x1b[[E", IGNORED},
    {"unknown console form", "\x1b[[F", REFUSED},
    {"Shift+F3 (console, rxvt)", "\x1b[25~", REFUSED},
    // rxvt's own modifier forms
    {"Ctrl+Left (rxvt)", "\x1bOd", WORD_LEFT},
    {"Ctrl+Right (rxvt)", "\x1bOc", WORD_RIGHT},
    {"Ctrl+Up (rxvt)", "\x1bOa", REFUSED},
    {"Ctrl+Down (rxvt)", "\x1bOb", REFUSED},
    {"Shift+Left (rxvt)", "\x1b[d", LEFT},
    {"Shift+Right (rxvt)", "\x1b[c", RIGHT},
    {"Shift+Up (rxvt)", "\x1b[a", REFUSED},
    {"Shift+Down (rxvt)", "\x1b[b", REFUSED},
    {"Ctrl+Home (rxvt)", "\x1b[7^", REFUSED},
    {"Ctrl+End (rxvt)", "\x1b[8^", DELETE_TO_END},
    {"Shift+Home (rxvt)", "\x1b[7$", HOME},
    {"Shift+End (rxvt)", "\x1b[8$", END},
    {"Shift+Ins (rxvt)", "\x1b[2$", INSERT},
    {"Ctrl+Shift+End (rxvt)", "\x1b[8@", DELETE_TO_END},
    {"Ctrl+Del (rxvt)", "\x1b[3^", REFUSED},
    {"Ctrl+PgDn (rxvt)", "\x1b[6^", REFUSED},
    {"Ctrl+F1 (rxvt)", "\x1b[11^", REFUSED},
    {"Shift+F11 (rxvt)", "\x1b[23$", REFUSED},
    {"Alt+Left (rxvt)", "\x1b\x1b[D", REFUSED},
    {"Alt+F1 (rxvt)", "\x1b\x1bOP", REFUSED},
    // Alt with a key
    {"Alt+x", "\x1bx", REFUSED},
    {"Alt+Shift+A",
     "\x1b"
     "A",
     REFUSED},
    {"Alt+Backspace", "\x1b\x7f", REFUSED},
    {"Alt+Enter", "\x1b\r", REFUSED},
    {"Alt+e grave", "\x1b\xc3\xa8", REFUSED},
    // Sequences that are no key of ours are taken whole
    {"Shift+Tab", "\x1b[Z", REFUSED},
    {"keypad 5", "\x1b[E", REFUSED},
    {"keypad 5 (application)", "\x1bOE", REFUSED},
    {"paste start", "\x1b[200~", REFUSED},
    {"unassigned number", "\x1b[99~", REFUSED},
    {"no number", "\x1b[~", REFUSED},
    {"three parameters", "\x1b[1;2;3A", REFUSED},
    {"modifier out of range", "\x1b[1;99C", REFUSED},
    {"huge parameter", "\x1b[99999999999999999999;5C", REFUSED},
    {"private marker", "\x1b[?1;2c", REFUSED},
    {"intermediate byte", "\x1b[2 q", REFUSED},
    {"mouse report", "\x1b[<0;12;7M", REFUSED},
    {"sub-parameters", "\x1b[1:5D", REFUSED},
    {"long CSI", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17m", REFUSED},
    // UTF-8
    {"e grave", "\xc3\xa8", typed(0x8A)},
    {"a grave", "\xc3\xa0", typed(0x85)},
    {"u grave", "\xc3\xb9", typed(0x97)},
    {"o grave", "\xc3\xb2", typed(0x95)},
    {"i grave", "\xc3\xac", typed(0x8D)},
    {"e acute", "\xc3\xa9", typed(0x82)},
    {"degree", "\xc2\xb0", typed(0xF8)},
    {"pound", "\xc2\xa3", typed(0x9C)},
    {"frame corner", "\xe2\x95\x94", typed(0xC9)},
    {"black square", "\xe2\x96\xa0", typed(0xFE)},
    {"house", "\xe2\x8c\x82", typed(0x7F)},
    {"smiling face (glyph of Ctrl+A)", "\xe2\x98\xba", typed(0x01)},
    {"right triangle (glyph of Ctrl+P)", "\xe2\x96\xba", typed(0x10)},
    {"heart (glyph of Ctrl+C)", "\xe2\x99\xa5", REFUSED},
    {"note (glyph of CR)", "\xe2\x99\xaa", REFUSED},
    {"female sign (glyph of Ctrl+L)", "\xe2\x99\x80", REFUSED},
    {"inverse circle (glyph of LF)", "\xe2\x97\x99", REFUSED},
    {"left arrow (glyph of Esc)", "\xe2\x86\x90", REFUSED},
    {"euro", "\xe2\x82\xac", REFUSED},
    {"emoji", "\xf0\x9f\x98\x80", REFUSED},
    {"no-break space", "\xc2\xa0", typed(0xFF)},
    {"C1 control", "\xc2\x85", REFUSED},
    {"last code point", "\xf4\x8f\xbf\xbf", REFUSED},
};

TEST(KeyDecoder, EachKeyFromItsBytes) {
  for (const Scenario& scenario : SCENARIOS) {
    // A complete key may not depend on the flag: waiting on it would hold the key back until the
    // next one was pressed.
    for (bool more : {true, false}) {
      DecodedKey decoded = decode(scenario.bytes, more);
      EXPECT_FALSE(decoded.need_more) << scenario.name;
      // Keys are compared through their descriptions, which also makes a failure readable. The
      // description leaves out the key's name field, so names need the separate test below.
      EXPECT_EQ(describe(decoded.key), describe(scenario.key)) << scenario.name;
      // The whole sequence must be taken even when it is refused. If "\x1b[200~" took fewer than
      // its 6 bytes, the rest would be decoded as typed characters.
      EXPECT_EQ(decoded.used, static_cast<int>(scenario.bytes.size())) << scenario.name;
    }
  }
}

// The function keys and Ctrl+D carry their name beside the kind the editor
// goes by; a modified function key and a typed U+2666 carry none.
TEST(KeyDecoder, FunctionKeysCtrlDAndCtrlZAreNamed) {
  struct Named {
    const char* name;
    std::string_view bytes;
    // The expected name only; NONE stands for a key that carries none, as with Shift+F10, although
    // plain F10 has one.
    KeyName key;
  };
  const Named cases[] = {
      {"F1", "\x1bOP", KeyName::F1},
      {"F5 (Linux console)", "\x1b[[E", KeyName::F5},
      {"F9", "\x1b[20~", KeyName::F9},
      {"F10", "\x1b[21~", KeyName::F10},
      {"F11", "\x1b[23~", KeyName::F11},
      {"F12", "\x1b[24~", KeyName::F12},
      {"Shift+F10", "\x1b[21;2~", KeyName::NONE},
      {"Ctrl+D", "\x04", KeyName::CTRL_D},
      {"typed U+2666", "\xe2\x99\xa6", KeyName::NONE},
      {"Ctrl+Z", "\x1a", KeyName::CTRL_Z},
      {"typed U+2192", "\xe2\x86\x92", KeyName::NONE},
      {"Ctrl+A", "\x01", KeyName::NONE},
      {"Esc", "\x1b", KeyName::NONE},
  };
  for (const Named& c : cases) {
    // Nothing more may follow here, or the row with a lone Esc would wait instead of giving a key.
    DecodedKey decoded = decode(c.bytes, false);
    EXPECT_EQ(static_cast<int>(decoded.key.name), static_cast<int>(c.key)) << c.name;
  }
  // Both enter character 04h and so read the same in a description; only the name tells the
  // pressed Ctrl+D from the typed sign. The next line shows the same for 1Ah, with Ctrl+Z and
  // U+2192.
  EXPECT_EQ(describe(decode("\xe2\x99\xa6", false).key), describe(decode("\x04", false).key));
  EXPECT_EQ(describe(decode("\xe2\x86\x92", false).key), describe(decode("\x1a", false).key));
  // A byte 04h from redirected input carries the name as well, not just one from a terminal.
  EXPECT_EQ(key_of_stream_byte(0x04).name, KeyName::CTRL_D);
}

TEST(KeyDecoder, AKeyTakesOnlyItsOwnBytes) {
  for (const Scenario& scenario : SCENARIOS) {
    // The followers are a letter, a bare Esc, a whole sequence, a two-byte character and Enter, so
    // that a key is tried against each kind of start. For example Left with "z" behind it is 4
    // bytes, of which 3 may be taken.
    for (std::string_view next : {"z"sv, "\x1b"sv, "\x1b[D"sv, "\xc3\xa8"sv, "\r"sv}) {
      std::string buffer = std::string(scenario.bytes) + std::string(next);
      DecodedKey decoded = decode(buffer, true);
      EXPECT_FALSE(decoded.need_more) << scenario.name;
      EXPECT_EQ(describe(decoded.key), describe(scenario.key)) << scenario.name;
      EXPECT_EQ(decoded.used, static_cast<int>(scenario.bytes.size())) << scenario.name;
    }
  }
}

TEST(KeyDecoder, EveryBeginningOfASequenceWaitsForMore) {
  for (const Scenario& scenario : SCENARIOS) {
    // Only true beginnings are tried, so a one-byte row runs no round at all. Ctrl+Left,
    // "\x1b[1;5D", has 6 bytes and is tried at lengths 1 to 5.
    for (std::size_t length = 1; length < scenario.bytes.size(); ++length) {
      DecodedKey decoded = decode(scenario.bytes.substr(0, length), true);
      EXPECT_TRUE(decoded.need_more) << scenario.name << " cut to " << length;
      // Taking 0 bytes while waiting leaves the beginning in the buffer, to be decoded again
      // together with what arrives next.
      EXPECT_EQ(decoded.used, 0) << scenario.name;
    }
  }
  // These beginnings are spelled out so that they stay covered if rows of the table change. Two
  // Escs wait because Alt+Left in rxvt starts that way, and Esc with C3h because Alt with an
  // accented letter does.
  for (std::string_view prefix : {"\x1b"sv, "\x1b["sv, "\x1b[1;"sv, "\x1b[1;5"sv, "\x1bO"sv, "\x1b[["sv, "\x1b\x1b"sv,
                                  "\x1b\x1b["sv, "\xc3"sv, "\xe2"sv, "\xe2\x95"sv, "\xf0\x9f\x98"sv, "\x1b\xc3"sv}) {
    EXPECT_TRUE(decode(prefix, true).need_more) << testing::PrintToString(prefix);
  }
}

TEST(KeyDecoder, AfterTheWaitAnUnfinishedKeyIsDecodedAsItStands) {
  struct Case {
    std::string_view bytes;
    Key key;
    // Every row but the double Esc takes all its bytes, so no piece of a broken-off sequence is
    // left to be typed: "\x1b[1;" is refused with its 4 bytes. Two Escs take 1, leaving the second
    // to be a key of its own.
    int used;
  };
  const Case cases[] = {
      {"\x1b", ERASE, 1},      // the Esc key itself
      {"\x1b\x1b", ERASE, 1},  // Esc twice: the second one follows on its own
      {"\x1b[", REFUSED, 2},    {"\x1b[1;", REFUSED, 4},      {"\x1b[15", REFUSED, 4},      {"\x1bO", REFUSED, 2},
      {"\x1b[[", REFUSED, 3},   {"\x1b\x1b[", REFUSED, 3},    {"\x1b\xe2\x95", REFUSED, 3}, {"\xc3", REFUSED, 1},
      {"\xe2\x95", REFUSED, 2}, {"\xf0\x9f\x98", REFUSED, 3},
  };
  for (const Case& c : cases) {
    DecodedKey decoded = decode(c.bytes, false);
    EXPECT_FALSE(decoded.need_more) << testing::PrintToString(c.bytes);
    EXPECT_EQ(describe(decoded.key), describe(c.key)) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoded.used, c.used) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, BrokenBytesAreRefusedAndTheNextKeyStillComes) {
  // Each row holds a broken start and what comes behind it: the start must be refused, taking
  // `used` bytes, and the rest must then decode to `next`. Bad UTF-8 gives up one byte at a time,
  // while a cut escape sequence gives up all it had before the byte that cut it. So "\x1b[1\x1b[D"
  // loses 3 bytes and Left still comes.
  struct Case {
    const char* name;
    std::string_view bytes;
    int used;
    Key next;
  };
  const Case cases[] = {
      {"stray continuation",
       "\x80"
       "a",
       1, typed('a')},
      {"last continuation", "\xbf\xc3\xa8", 1, typed(0x8A)},
      {"invalid lead FFh",
       "\xff"
       "a",
       1, typed('a')},
      {"invalid lead F5h", "\xf5\x80\x80\x80", 1, REFUSED},
      {"overlong slash", "\xc0\xaf", 1, REFUSED},
      {"overlong C1h", "\xc1\xbf", 1, REFUSED},
      {"overlong three bytes", "\xe0\x80\xaf", 1, REFUSED},
      {"overlong four bytes", "\xf0\x80\x80\xaf", 1, REFUSED},
      {"surrogate", "\xed\xa0\x80", 1, REFUSED},
      {"past 10FFFFh", "\xf4\x90\x80\x80", 1, REFUSED},
      {"lead then letter",
       "\xc3"
       "A",
       1, typed('A')},
      {"cut three-byte form",
       "\xe2\x95"
       "A",
       1, REFUSED},
      {"lead then lead", "\xc3\xc3\xa8", 1, typed(0x8A)},
      {"CSI cut by Enter", "\x1b[\r", 2, ENTER},
      {"CSI cut by Esc", "\x1b[1\x1b[D", 3, LEFT},
      {"CSI cut by UTF-8", "\x1b[\xc3\xa8", 2, typed(0x8A)},
      {"SS3 cut by Tab", "\x1bO\t", 2, TAB},
      {"console form cut", "\x1b[[\r", 3, ENTER},
  };
  for (const Case& c : cases) {
    // Bytes that can no longer become a key must be refused at once, even if more may follow; only
    // an unfinished but possible beginning may wait.
    for (bool more : {true, false}) {
      DecodedKey first = decode(c.bytes, more);
      EXPECT_FALSE(first.need_more) << c.name;
      EXPECT_EQ(describe(first.key), "REFUSED") << c.name;
      // This stops the test on a mismatch, because the next step cuts the bytes at this count, and
      // a count past their end would make substr throw.
      ASSERT_EQ(first.used, c.used) << c.name;
      DecodedKey next = decode(c.bytes.substr(static_cast<std::size_t>(first.used)), false);
      // In the cut form E2h 95h "A" the first refusal takes only E2h, so the next key is the stray
      // 95h, refused too, and "A" would come third. With C3h "A" the letter itself is next.
      EXPECT_EQ(describe(next.key), describe(c.next)) << c.name;
    }
  }
}

TEST(KeyDecoder, AnEndlessSequenceIsNotWaitedOnForever) {
  // The introducer and 70 digits make 72 bytes with no final byte. The decoder must give up and
  // take them all, or a stream of such bytes would hold the input up for good.
  std::string endless = "\x1b[" + std::string(70, '1');
  DecodedKey decoded = decode(endless, true);
  EXPECT_FALSE(decoded.need_more);
  EXPECT_EQ(describe(decoded.key), "REFUSED");
  EXPECT_EQ(decoded.used, 72);
  // A start of 20 bytes still waits. The long CSI row of the table has 44 bytes and must wait at
  // 43, so the point of giving up lies above 43 bytes and no later than 72.
  EXPECT_TRUE(decode(endless.substr(0, 20), true).need_more);
}

TEST(KeyDecoder, KeysOfABufferComeOneAfterTheOther) {
  const std::string buffer = "a\x1b[1;5D\xc3\xa8\r\n\x1b[3~\x1bOP\x15Z";
  // The nine keys start at bytes 0, 1, 7, 9, 10, 11, 15, 18 and 19 of the 20. From a terminal, CR
  // and LF are two different keys, ENTER and INSERT_OFF; redirected input makes both ENTER.
  const Key expected[] = {typed('a'), WORD_LEFT, typed(0x8A), ENTER, INSERT_OFF, DELETE, IGNORED, ERASE, typed('Z')};
  std::size_t at = 0;
  for (Key key : expected) {
    // Checked before the cut below, so that a decoder which took too many bytes fails here and no
    // empty buffer is decoded.
    ASSERT_LT(at, buffer.size());
    DecodedKey decoded = decode(std::string_view(buffer).substr(at), true);
    ASSERT_FALSE(decoded.need_more);
    EXPECT_EQ(describe(decoded.key), describe(key)) << "at " << at;
    at += static_cast<std::size_t>(decoded.used);
  }
  // Reaching the end exactly shows that no byte was skipped or left over.
  EXPECT_EQ(at, buffer.size());
}

// Random bytes rich in the characters sequences are made of: the decoder must
// always take between 1 and count bytes, or wait only while more may come.
TEST(KeyDecoder, AnyBytesDecodeWithinTheBuffer) {
  const std::uint8_t alphabet[] = {0x1B, '[', 'O',  '1',  '5',  ';',  '~',  '^',  '$',  '@',  'A',  'D',  'P',  'a',
                                   '?',  ' ', 0x0D, 0x7F, 0x80, 0xA8, 0xBF, 0xC3, 0xE2, 0xED, 0xF0, 0xF4, 0xFF, 0x00};
  // The fixed seed gives the same bytes on each run with the same library, so a failure can be
  // repeated.
  std::mt19937 random(437);
  // The elements are single bytes, so sizeof is also their count; the largest index is one less,
  // as both ends of the range can be drawn.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
  // The length starts at 1 because an empty buffer could not satisfy the rule that at least one
  // byte is taken.
  std::uniform_int_distribution<int> length_of(1, 12);
  for (int round = 0; round < 100000; ++round) {
    // The buffer has exactly the drawn length, so the address sanitizer notices a read past it
    // here as well.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length_of(random)));
    for (std::uint8_t& byte : bytes) byte = alphabet[pick(random)];
    int count = static_cast<int>(bytes.size());
    for (bool more : {true, false}) {
      DecodedKey decoded = decode_terminal_key(bytes.data(), count, more);
      if (decoded.need_more) {
        ASSERT_TRUE(more);
        ASSERT_EQ(decoded.used, 0);
      } else {
        // Taking 0 bytes without waiting would keep a reading loop on the same spot for ever, and
        // taking more than count would carry it past the end.
        ASSERT_GE(decoded.used, 1);
        ASSERT_LE(decoded.used, count);
      }
    }
  }
}

TEST(KeyDecoder, RedirectedInputMakesEachByteAKey) {
  Key special[256];
  // Starts all false; an entry of `special` is read only where this is true. The remaining bytes
  // are expected to be typed as themselves, among them 7Fh, which from a terminal is Backspace.
  bool is_special[256] = {};
  auto set = [&](int byte, Key key) {
    special[byte] = key;
    is_special[byte] = true;
  };
  set(0x08, BACKSPACE);
  set(0x09, TAB);
  set(0x1B, ERASE);
  set(0x03, BREAK);
  set(0x1C, RIGHT);
  set(0x1D, LEFT);
  set(0x0B, HOME);
  set(0x0E, END);
  set(0x02, WORD_LEFT);
  set(0x06, WORD_RIGHT);
  set(0x05, DELETE_TO_END);
  set(0x15, ERASE);
  set(0x12, INSERT);
  set(0x14, KEY_LINE);
  set(0x0D, ENTER);
  set(0x0A, ENTER);
  for (int byte : {0x07, 0x0C, 0x00, 0x1E, 0x1F}) set(byte, REFUSED);
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  for (int byte = 0; byte < 256; ++byte) {
    Key expected = is_special[byte] ? special[byte] : typed(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(describe(key_of_stream_byte(static_cast<std::uint8_t>(byte))), describe(expected)) << std::hex << byte;
    // Alone at the end of the input, every byte is that key too.
    auto alone = static_cast<std::uint8_t>(byte);
    // With nothing more to come, a byte that could begin a UTF-8 character, such as C3h, must also
    // fall back to its own value. Esc is ERASE at once, as redirected input knows no escape
    // sequences.
    DecodedKey decoded = decode_stream_key(&alone, 1, false);
    EXPECT_EQ(describe(decoded.key), describe(expected)) << std::hex << byte;
    EXPECT_EQ(decoded.used, 1);
  }
}

// Redirected input decoded key by key with nothing more to come: the keys and
// how many bytes each took.
std::vector<std::pair<std::string, int>> stream_keys(std::string_view bytes) {
  std::vector<std::pair<std::string, int>> keys;
  std::vector<std::uint8_t> buffer(bytes.begin(), bytes.end());
  for (int at = 0; at < static_cast<int>(buffer.size());) {
    DecodedKey decoded = decode_stream_key(buffer.data() + at, static_cast<int>(buffer.size()) - at, false);
    // A decoder that waits or takes nothing would keep this loop from ending. The single STALLED
    // entry, with the position reached, matches no expected list, so the comparison fails and
    // shows where it stopped.
    if (decoded.need_more || decoded.used < 1) return {{"STALLED", at}};
    keys.emplace_back(describe(decoded.key), decoded.used);
    at += decoded.used;
  }
  return keys;
}

TEST(KeyDecoder, RedirectedUtf8IsOneKeyAndEveryOtherByteItsOwn) {
  using Keys = std::vector<std::pair<std::string, int>>;
  struct Case {
    const char* name;
    std::string_view bytes;
    // Each pair is a key's description and the bytes it took. Well-formed UTF-8 is one key,
    // refused whole if the code page lacks it: the euro sign takes 3 bytes. Malformed UTF-8 is not
    // refused as on a terminal; its first byte is typed by value and decoding goes on at the next.
    // So E2h 95h "A" gives three keys of one byte each, and text already in code page 437 passes
    // through unchanged.
    Keys keys;
  };
  const Case cases[] = {
      {"e grave", "\xc3\xa8", {{"CHARACTER 8Ah", 2}}},
      {"e acute", "\xc3\xa9", {{"CHARACTER 82h", 2}}},
      {"e grave as its code page byte", "\x8a", {{"CHARACTER 8Ah", 1}}},
      {"no-break space", "\xc2\xa0", {{"CHARACTER FFh", 2}}},
      {"byte FFh", "\xff", {{"CHARACTER FFh", 1}}},
      {"frame corner", "\xe2\x95\x94", {{"CHARACTER C9h", 3}}},
      {"smiling face (glyph of 01h)", "\xe2\x98\xba", {{"CHARACTER 01h", 3}}},
      {"heart (glyph of 03h) is no break", "\xe2\x99\xa5", {{"REFUSED", 3}}},
      {"euro", "\xe2\x82\xac", {{"REFUSED", 3}}},
      {"emoji", "\xf0\x9f\x98\x80", {{"REFUSED", 4}}},
      {"C1 control", "\xc2\x85", {{"REFUSED", 2}}},
      {"lead then letter",
       "\xc3"
       "A",
       {{"CHARACTER C3h", 1}, {"CHARACTER 41h", 1}}},
      {"lead then line end", "\xc3\n", {{"CHARACTER C3h", 1}, {"ENTER", 1}}},
      {"lead then lead", "\xc3\xc3\xa8", {{"CHARACTER C3h", 1}, {"CHARACTER 8Ah", 2}}},
      {"cut three-byte form",
       "\xe2\x95"
       "A",
       {{"CHARACTER E2h", 1}, {"CHARACTER 95h", 1}, {"CHARACTER 41h", 1}}},
      {"input ends inside a character",
       "a\xe2\x95",
       {{"CHARACTER 61h", 1}, {"CHARACTER E2h", 1}, {"CHARACTER 95h", 1}}},
      {"overlong slash", "\xc0\xaf", {{"CHARACTER C0h", 1}, {"CHARACTER AFh", 1}}},
      {"surrogate", "\xed\xa0\x80", {{"CHARACTER EDh", 1}, {"CHARACTER A0h", 1}, {"CHARACTER 80h", 1}}},
      {"past 10FFFFh",
       "\xf4\x90\x80\x80",
       {{"CHARACTER F4h", 1}, {"CHARACTER 90h", 1}, {"CHARACTER 80h", 1}, {"CHARACTER 80h", 1}}},
      {"stray continuation",
       "\xa8"
       "a",
       {{"CHARACTER A8h", 1}, {"CHARACTER 61h", 1}}},
      {"a code page 437 text",
       "\x85\x8a\x97\r\n",
       {{"CHARACTER 85h", 1}, {"CHARACTER 8Ah", 1}, {"CHARACTER 97h", 1}, {"ENTER", 1}, {"ENTER", 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(stream_keys(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, RedirectedUtf8WaitsForItsLastByteOnlyWhileMoreMayCome) {
  for (std::string_view whole : {"\xc3\xa8"sv, "\xc2\xa0"sv, "\xe2\x95\x94"sv, "\xf0\x9f\x98\x80"sv}) {
    std::vector<std::uint8_t> bytes(whole.begin(), whole.end());
    for (int length = 1; length < static_cast<int>(bytes.size()); ++length) {
      // As on a terminal, an unfinished character waits and takes nothing while more may come.
      DecodedKey waiting = decode_stream_key(bytes.data(), length, true);
      EXPECT_TRUE(waiting.need_more) << testing::PrintToString(whole) << " cut to " << length;
      EXPECT_EQ(waiting.used, 0);
      DecodedKey ended = decode_stream_key(bytes.data(), length, false);
      EXPECT_FALSE(ended.need_more);
      EXPECT_EQ(ended.used, 1);
      // Once the input has ended, the first byte becomes a key of its own and the others are left
      // for the next calls: E2h 95h gives character E2h and takes 1 byte, not 2.
      EXPECT_EQ(describe(ended.key), describe(key_of_stream_byte(bytes[0])));
    }
    DecodedKey complete = decode_stream_key(bytes.data(), static_cast<int>(bytes.size()), true);
    EXPECT_FALSE(complete.need_more) << testing::PrintToString(whole);
    EXPECT_EQ(complete.used, static_cast<int>(bytes.size()));
  }
  // A byte that cannot go on the character decides at once.
  const std::uint8_t broken[] = {0xE2, 0x95, 'A'};
  // The "A" rules out the three-byte character, so only E2h is taken, although more may come.
  EXPECT_EQ(decode_stream_key(broken, 3, true).used, 1);
}

// A terminal in Latin-1 types each character as one byte: the byte's
// character enters its code page 437 byte, or is refused when code page 437
// lacks it; no byte waits for another.
TEST(KeyDecoder, ALatin1TerminalTypesOneByteACharacter) {
  // Declared for the whole test, since each decoding below takes its charset.
  Latin1 latin1;
  struct Case {
    const char* name;
    std::string_view bytes;
    Key key;
    // C3h A8h shows the difference from UTF-8: there it is one key of 2 bytes, here C3h alone is
    // refused and A8h is left. Alt with a character still takes both bytes, the Esc and the
    // letter.
    int used;
  };
  const Case cases[] = {
      {"e grave", "\xE8", typed(0x8A), 1},
      {"e acute", "\xE9", typed(0x82), 1},
      {"a grave", "\xE0", typed(0x85), 1},
      {"u umlaut", "\xFC", typed(0x81), 1},
      {"sharp s", "\xDF", typed(0xE1), 1},
      {"no-break space", "\xA0", typed(0xFF), 1},
      {"E grave (not in code page 437)", "\xC8", REFUSED, 1},
      {"A grave", "\xC0", REFUSED, 1},
      {"O grave", "\xD2", REFUSED, 1},
      {"a C1 control", "\x85", REFUSED, 1},
      {"what UTF-8 would begin", "\xC3\xA8", REFUSED, 1},
      {"Alt with e grave", "\x1b\xE8", REFUSED, 2},
      {"ASCII as before", "a", typed('a'), 1},
      {"a sequence as before", "\x1b[D", LEFT, 3},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> buffer(c.bytes.begin(), c.bytes.end());
    // The flag is true on purpose: E8h starts a three-byte character in UTF-8, and read that way
    // it would wait here instead of giving 8Ah.
    DecodedKey decoded = decode_terminal_key(buffer.data(), static_cast<int>(buffer.size()), true, latin1.charset);
    EXPECT_FALSE(decoded.need_more) << c.name;
    EXPECT_EQ(describe(decoded.key), describe(c.key)) << c.name;
    EXPECT_EQ(decoded.used, c.used) << c.name;
  }
}

// A dumb terminal's lines are read as a stream, but a terminal's bytes are
// its set's characters; with UTF-8 they keep the rules of redirected input.
TEST(KeyDecoder, ALineModeTerminalReadsItsOwnSet) {
  Latin1 latin1;
  const std::uint8_t e_grave[] = {0xE8};
  EXPECT_EQ(describe(decode_line_key(e_grave, 1, true, latin1.charset).key), describe(typed(0x8A)));
  // With UTF-8 and nothing more to come, the same E8h is an unfinished character and so is typed
  // by its value, unconverted. In Latin-1, just above, it is a letter and becomes 8Ah.
  EXPECT_EQ(describe(decode_line_key(e_grave, 1, false, utf8_charset()).key), describe(typed(0xE8)));
  const std::uint8_t utf8_e_grave[] = {0xC3, 0xA8};
  DecodedKey decoded = decode_line_key(utf8_e_grave, 2, true, utf8_charset());
  EXPECT_EQ(describe(decoded.key), describe(typed(0x8A)));
  EXPECT_EQ(decoded.used, 2);
  const std::uint8_t newline[] = {0x0A};
  // A line feed ends the line as in redirected input, where the key-by-key terminal decoder would
  // give INSERT_OFF.
  EXPECT_EQ(describe(decode_line_key(newline, 1, true, latin1.charset).key), describe(ENTER));
}

}  // namespace
}  // namespace dorva

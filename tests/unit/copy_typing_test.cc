/*
 * Checks how keys become a typed copy, first as single key events and then as the bytes of a piped
 * text. copy_after starts a CopyTyping, applies the keys in order and writes the copy out as
 * UTF-8. The piped tests give type_piped_copy a whole text with its encoding and expect the result
 * the same editing would have on the screen. Each test keeps its CopyTyping static, so
 * typing_start has to come before the first key of every run.
 */
#include "marking/copy_typing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorva {
namespace {

// The cast keeps a byte above 7Fh as its code page value: '\x8A' becomes 138 even where char is
// signed.
Key ch(char c) { return Key{KeyKind::CHARACTER, static_cast<std::uint8_t>(c)}; }
Key key(KeyKind kind) { return Key{kind, 0}; }

std::vector<Key> typed(const std::string& text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(ch(c));
  return keys;
}

std::string copy_after(const std::vector<Key>& keys) {
  static CopyTyping typing;
  // The static object still holds the keys of the call before; without this start they would run
  // into the new copy.
  typing_start(typing);
  for (Key k : keys) apply_copy_key(typing, k);
  // A code page 437 character takes at most three bytes in UTF-8, as U+2554 does with E2 95 94,
  // hence the factor of 3.
  char bytes[MAX_TYPED_BYTES * 3];
  TextOut out{bytes, sizeof bytes};
  put_typed_copy(typing, out);
  return std::string(out.text());
}

// Lets a case be written as typed text and special keys in a row. The left side is taken by value,
// so the caller's keys stay as they are.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CopyTyping, GroupsEndAndAreEditedWithTheDialoguesKeys) {
  // In the Backspace case the first key removes the blank and opens "ab" again, the second takes
  // the b, and x then gives "ax". A group still being typed at the end belongs to the copy as
  // well.
  struct Case {
    const char* what;
    std::vector<Key> keys;
    const char* copy;
  } cases[] = {
      {"space and Enter end a group", typed("abc de") + std::vector<Key>{key(KeyKind::ENTER)} + typed("f"), "abc de f"},
      {"blanks in a row end one group", typed("ab   cd"), "ab cd"},
      {"Esc clears the group being typed", typed("ab cdx") + std::vector<Key>{key(KeyKind::ERASE)} + typed("ef"),
       "ab ef"},
      {"Backspace takes the last group back",
       typed("ab ") + std::vector<Key>{key(KeyKind::BACKSPACE), key(KeyKind::BACKSPACE)} + typed("x"), "ax"},
      {"arrows and Home edit the group",
       typed("bc") + std::vector<Key>{key(KeyKind::HOME), key(KeyKind::INSERT)} + typed("a"), "abc"},
      {"Backspace with nothing typed", std::vector<Key>{key(KeyKind::BACKSPACE)} + typed("a"), "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(copy_after(c.keys), c.copy) << c.what;
}

TEST(CopyTyping, CtrlCIsTheBreakAndCodePage437TypesAsUtf8) {
  static CopyTyping typing;
  typing_start(typing);
  // The break is reported to the caller through the result; copy_after ignores results, so this
  // key is applied directly.
  EXPECT_EQ(apply_copy_key(typing, key(KeyKind::BREAK)), TypingResult::break_key);
  EXPECT_EQ(copy_after(std::vector<Key>{ch('\x8A')}), "\xC3\xA8");  // e grave
}

// A piped copy takes the same keys as the screen: its bytes are the keys
// redirected input makes of them, in UTF-8 and in UTF-16 alike.
TEST(CopyTypingPiped, ABytesCopyIsTypedAsTheScreenTypesIt) {
  // Some literals are split after an escape because \x takes in every hexadecimal digit that
  // follows: "\x1B" and "fghij" written as one would lose the f to the escape.
  const std::pair<const char*, const char*> cases[] = {
      {"abcde fgXij\x7F\x7F\x7Fhij", "abcde fghij"},
      {"abcde zzz\x1B"
       "fghij\rklmno",
       "abcde fghij klmno"},
      {"abcde\x04 fghij", "abcde"},  // Ctrl+D ends the copy
      {"ab \x08\x08"
       "cd",
       "acd"},                                         // Backspace takes the group back
      {"ab\x08\x08\x08 cd", "cd"},                     // nothing before the first group
      {"ab\tcd\r\n\r\nef", "ab cd ef"},                // blanks in a row end one group
      {"perch\xC3\xA9\x08\xC3\xA8", "perch\xC3\xA8"},  // a whole character goes
  };
  for (const auto& [piped, copy] : cases) {
    // Every case runs twice, as the UTF-8 bytes given and as UTF-16, and both must give the same
    // copy.
    for (bool wide : {false, true}) {
      std::string bytes = piped;
      TextEncoding encoding = TextEncoding::utf8;
      if (wide) {
        // The same text in UTF-16 LE with its mark: each character's code
        // point, below U+0100 here, and a zero byte.
        std::string text = "\xFF\xFE";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
          unsigned char c = static_cast<unsigned char>(bytes[i]);
          std::uint32_t point = c;
          // Joins a two-byte UTF-8 character and steps over its second byte: C3 A9 gives 3 << 6 |
          // 29h = E9h, which is é. Longer sequences are not handled, so new cases must stay below
          // U+0100.
          if (c >= 0xC0) point = ((c & 0x1F) << 6) | (static_cast<unsigned char>(bytes[++i]) & 0x3F);
          text += static_cast<char>(point & 0xFF);
          text += '\0';
        }
        bytes = text;
        encoding = TextEncoding::utf16le;
      }
      static CopyTyping typing;
      typing_start(typing);
      ASSERT_EQ(type_piped_copy(typing, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), encoding),
                PipedCopy::TYPED);
      char text[MAX_TYPED_BYTES * 3];
      TextOut out{text, sizeof text};
      put_typed_copy(typing, out);
      EXPECT_EQ(std::string(out.text()), copy) << piped << (wide ? " in UTF-16" : "");
    }
  }
}

TEST(CopyTypingPiped, GroupsBeyondTheRoomAreTooLong) {
  // Each "abcde " adds 6 bytes, so the text ends at least 10 bytes past MAX_TYPED_BYTES.
  std::string bytes;
  while (bytes.size() < MAX_TYPED_BYTES + 10) bytes += "abcde ";
  static CopyTyping typing;
  typing_start(typing);
  EXPECT_EQ(
      type_piped_copy(typing, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), TextEncoding::utf8),
      PipedCopy::TOO_LONG);
}

}  // namespace
}  // namespace dorva

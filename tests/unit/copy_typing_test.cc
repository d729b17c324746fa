/*
 * Feeds lists of keys to the typing of a copy and compares the text it gives back. Small helpers
 * build the keys, and one of them starts a typing, applies the keys in order and returns the copy
 * as UTF-8. The break key is checked by its result instead of its text.
 */
#include "marking/copy_typing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorva {
namespace {

Key ch(char c) { return Key{KeyKind::CHARACTER, static_cast<std::uint8_t>(c)}; }
Key key(KeyKind kind) { return Key{kind, 0}; }

std::vector<Key> typed(const std::string& text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(ch(c));
  return keys;
}

std::string copy_after(const std::vector<Key>& keys) {
  static CopyTyping typing;
  // The typing is static and outlives the call, so it must be started afresh or the last case's
  // groups would remain.
  typing_start(typing);
  for (Key k : keys) apply_copy_key(typing, k);
  // A code page 437 character takes up to three bytes in UTF-8.
  char bytes[MAX_TYPED_BYTES * 3];
  TextOut out{bytes, sizeof bytes};
  put_typed_copy(typing, out);
  return std::string(out.text());
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// In the Backspace case the first one reopens the group "ab" and the second removes its b, so x
// gives "ax". In the Home case Insert lets a go in before "bc".
TEST(CopyTyping, GroupsEndAndAreEditedWithTheDialoguesKeys) {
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
  EXPECT_EQ(apply_copy_key(typing, key(KeyKind::BREAK)), TypingResult::break_key);
  EXPECT_EQ(copy_after(std::vector<Key>{ch('\x8A')}), "\xC3\xA8");  // e grave
}

}  // namespace
}  // namespace dorva

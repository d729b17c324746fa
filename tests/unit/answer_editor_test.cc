/*
 * Feeds key sequences to a fresh AnswerEditor and checks the resulting text, edit position, insert
 * flag and number of beeps. Small helpers build a sequence from typed strings and single keys,
 * type() replays it through apply_key, and the table and length tests compare the Typed snapshot
 * it returns. The last test calls apply_key itself, because it checks the returned EditResult,
 * which type() reduces to a beep count.
 */
#include "services/answer_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorva {
namespace {

// The cast is needed because char may be signed: byte 8Ah has to arrive as 138, not as a negative
// value, and the braces would reject the narrowing.
Key ch(char byte) { return Key{KeyKind::CHARACTER, static_cast<std::uint8_t>(byte)}; }
Key k(KeyKind kind) { return Key{kind, 0}; }

struct Typed {
  std::string answer;
  int position;
  bool insert;
  int beeps;
};

// Results other than BEEP are dropped, so an ENTER inside the sequence would not stop the replay.
Typed type(const std::vector<Key>& keys) {
  AnswerEditor editor;
  editor_start(editor);
  int beeps = 0;
  for (Key key : keys) {
    if (apply_key(editor, key) == EditResult::BEEP) ++beeps;
  }
  return Typed{std::string(editor.answer.text()), editor.position, editor.insert, beeps};
}

std::vector<Key> text(const std::string& s) {
  std::vector<Key> keys;
  for (char c : s) keys.push_back(ch(c));
  return keys;
}

// The left operand is taken by value and extended, so a row can chain text and special keys in
// typing order without changing either operand.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* name;
  std::vector<Key> keys;
  Typed expected;
};

TEST(AnswerEditor, EditingKeys) {
  using K = KeyKind;
  // Positions count from 0 and may equal the length, one past the last byte. Tab from 3 fills 3 to
  // 7 with blanks, so the d lands at 8 and the position becomes 9; from 8, already a multiple, it
  // goes on to 16. Word left from 13 stops at 8 and then at 4, since the hyphen separates words as
  // the blank does.
  const Case cases[] = {
      {"typing overwrites by default", text("abcd") + std::vector{k(K::HOME)} + text("XY"), {"XYcd", 2, false, 0}},
      {"insert mode inserts",
       text("abcd") + std::vector{k(K::HOME), k(K::INSERT)} + text("XY"),
       {"XYabcd", 2, true, 0}},
      {"a moving key switches insert off",
       text("ab") + std::vector{k(K::INSERT), k(K::LEFT)} + text("Z"),
       {"aZ", 2, false, 0}},
      {"right at the end appends a blank", text("ab") + std::vector{k(K::RIGHT), k(K::RIGHT)}, {"ab  ", 4, false, 0}},
      {"left stops at the start", text("a") + std::vector{k(K::LEFT), k(K::LEFT)}, {"a", 0, false, 0}},
      {"end goes to the end", text("abc") + std::vector{k(K::HOME), k(K::END)}, {"abc", 3, false, 0}},
      {"word left", text("one two-three") + std::vector{k(K::WORD_LEFT)}, {"one two-three", 8, false, 0}},
      {"word left twice",
       text("one two-three") + std::vector{k(K::WORD_LEFT), k(K::WORD_LEFT)},
       {"one two-three", 4, false, 0}},
      {"word right", text("one  two") + std::vector{k(K::HOME), k(K::WORD_RIGHT)}, {"one  two", 5, false, 0}},
      {"word right at the last word",
       text("one two") + std::vector{k(K::HOME), k(K::WORD_RIGHT), k(K::WORD_RIGHT)},
       {"one two", 7, false, 0}},
      {"ctrl+end cuts the rest",
       text("abcdef") + std::vector{k(K::HOME), k(K::RIGHT), k(K::RIGHT), k(K::DELETE_TO_END)},
       {"ab", 2, false, 0}},
      {"esc erases the answer", text("abc") + std::vector{k(K::INSERT), k(K::ERASE)}, {"", 0, false, 0}},
      {"backspace deletes before", text("abc") + std::vector{k(K::BACKSPACE)}, {"ab", 2, false, 0}},
      {"backspace at 0 deletes at 0", text("abc") + std::vector{k(K::HOME), k(K::BACKSPACE)}, {"bc", 0, false, 0}},
      {"backspace keeps insert", text("abc") + std::vector{k(K::INSERT), k(K::BACKSPACE)}, {"ab", 2, true, 0}},
      {"del deletes at the position", text("abc") + std::vector{k(K::HOME), k(K::DELETE)}, {"bc", 0, false, 0}},
      {"del at the end does nothing", text("abc") + std::vector{k(K::DELETE)}, {"abc", 3, false, 0}},
      {"tab to the next multiple of 8", text("abc") + std::vector{k(K::TAB)} + text("d"), {"abc     d", 9, false, 0}},
      {"tab enters at least one blank", text("abcdefgh") + std::vector{k(K::TAB)}, {"abcdefgh        ", 16, false, 0}},
      {"tab in overwrite replaces",
       text("abcdefghij") + std::vector{k(K::HOME), k(K::TAB)},
       {"        ij", 8, false, 0}},
      {"ctrl+j only switches insert off",
       text("ab") + std::vector{k(K::INSERT), k(K::IGNORED_INSERT_OFF)} + text("c"),
       {"ab"
        "c",
        3, false, 0}},
      {"function keys are ignored", text("ab") + std::vector{k(K::INSERT), k(K::IGNORED)}, {"ab", 2, true, 0}},
      {"refused keys beep", text("ab") + std::vector{k(K::REFUSED)}, {"ab", 2, false, 1}},
  };
  for (const Case& c : cases) {
    Typed got = type(c.keys);
    EXPECT_EQ(got.answer, c.expected.answer) << c.name;
    EXPECT_EQ(got.position, c.expected.position) << c.name;
    EXPECT_EQ(got.insert, c.expected.insert) << c.name;
    EXPECT_EQ(got.beeps, c.expected.beeps) << c.name;
  }
}

TEST(AnswerEditor, TheAnswerHoldsAtMost255Bytes) {
  Typed full = type(text(std::string(255, 'a')) + text("b"));
  EXPECT_EQ(full.answer, std::string(255, 'a'));
  EXPECT_EQ(full.beeps, 1);
  // Overwriting inside a full answer is still allowed; inserting is not.
  Typed over = type(text(std::string(255, 'a')) + std::vector{k(KeyKind::HOME)} + text("b") +
                    std::vector{k(KeyKind::INSERT)} + text("c"));
  // Home lets b replace the first a without growing the answer; the c, in insert mode, would need
  // a 256th byte and causes the single beep.
  EXPECT_EQ(over.answer, "b" + std::string(254, 'a'));
  EXPECT_EQ(over.beeps, 1);
  Typed right = type(text(std::string(255, 'a')) + std::vector{k(KeyKind::RIGHT), k(KeyKind::TAB)});
  EXPECT_EQ(right.answer.size(), 255u);
  // Right and Tab would each append blanks at the end, so both are refused.
  EXPECT_EQ(right.beeps, 2);
}

TEST(AnswerEditor, EnterAndBreakEndTheEditing) {
  AnswerEditor editor;
  editor_start(editor);
  // Set directly, so that the check after ENTER shows ENTER itself switching insert off.
  editor.insert = true;
  EXPECT_EQ(apply_key(editor, k(KeyKind::ENTER)), EditResult::ENTER);
  EXPECT_FALSE(editor.insert);
  EXPECT_EQ(apply_key(editor, k(KeyKind::BREAK)), EditResult::BREAK);
  EXPECT_EQ(apply_key(editor, k(KeyKind::KEY_LINE)), EditResult::TOGGLE_KEY_LINE);
}

}  // namespace
}  // namespace dorva

// The answer editor over any sequence of keys: two input bytes make one key
// (its kind, and its byte for a character). The answer never grows past 255
// bytes, the edit position stays within it, and each key does what its row of
// the editing table says to the length, the position and the insert mode.
#include "services/answer_editor.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check.h"

using namespace dorva;

namespace {

constexpr int KEY_KINDS = static_cast<int>(KeyKind::REFUSED) + 1;

void check_state(const AnswerEditor& editor) {
  FUZZ_CHECK(editor.answer.length >= 0);
  FUZZ_CHECK(editor.answer.length <= MAX_ANSWER_LENGTH);
  FUZZ_CHECK(editor.position >= 0);
  FUZZ_CHECK(editor.position <= editor.answer.length);
}

void check_step(const AnswerEditor& before, const AnswerEditor& after, Key key, EditResult result) {
  int length = before.answer.length;
  int position = before.position;
  switch (key.kind) {
    case KeyKind::CHARACTER:
      if (result == EditResult::BEEP) {
        FUZZ_CHECK(length == MAX_ANSWER_LENGTH);
        FUZZ_CHECK(after.answer.length == length && after.position == position);
        break;
      }
      FUZZ_CHECK(result == EditResult::CONTINUE);
      FUZZ_CHECK(after.position == position + 1);
      FUZZ_CHECK(after.answer.bytes[position] == static_cast<char>(key.byte));
      FUZZ_CHECK(after.answer.length == length + (before.insert || position == length ? 1 : 0));
      break;
    case KeyKind::BACKSPACE:
      FUZZ_CHECK(after.position == (position > 0 ? position - 1 : 0));
      FUZZ_CHECK(after.answer.length == (length > 0 ? length - 1 : 0));
      break;
    case KeyKind::DELETE:
      FUZZ_CHECK(after.position == position);
      FUZZ_CHECK(after.answer.length == (position < length ? length - 1 : length));
      break;
    case KeyKind::HOME: FUZZ_CHECK(after.position == 0); break;
    case KeyKind::END: FUZZ_CHECK(after.position == length); break;
    case KeyKind::ERASE: FUZZ_CHECK(after.answer.length == 0); break;
    case KeyKind::DELETE_TO_END: FUZZ_CHECK(after.answer.length == position); break;
    case KeyKind::ENTER: FUZZ_CHECK(result == EditResult::ENTER); break;
    case KeyKind::BREAK: FUZZ_CHECK(result == EditResult::BREAK); break;
    case KeyKind::KEY_LINE: FUZZ_CHECK(result == EditResult::TOGGLE_KEY_LINE); break;
    case KeyKind::REFUSED: FUZZ_CHECK(result == EditResult::BEEP); break;
    case KeyKind::INSERT: FUZZ_CHECK(after.insert == !before.insert); break;
    case KeyKind::TAB:
      if (result == EditResult::CONTINUE) FUZZ_CHECK(after.position % 8 == 0 && after.position > position);
      break;
    default: break;
  }
  // Keys that only move leave the bytes alone.
  if (key.kind == KeyKind::LEFT || key.kind == KeyKind::HOME || key.kind == KeyKind::END ||
      key.kind == KeyKind::WORD_LEFT || key.kind == KeyKind::WORD_RIGHT || key.kind == KeyKind::IGNORED ||
      key.kind == KeyKind::REFUSED || key.kind == KeyKind::INSERT || key.kind == KeyKind::ENTER) {
    FUZZ_CHECK(after.answer.length == length);
    FUZZ_CHECK(std::memcmp(after.answer.bytes, before.answer.bytes, static_cast<std::size_t>(length)) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AnswerEditor editor;
  editor_start(editor);
  check_state(editor);
  FUZZ_CHECK(editor.answer.length == 0 && !editor.insert);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    // Half of the first bytes are characters, so that answers fill up.
    Key key{KeyKind::CHARACTER, data[i + 1]};
    if (data[i] < 0x80) key = {static_cast<KeyKind>(data[i] % KEY_KINDS), 0};
    if (key.kind == KeyKind::CHARACTER) key.byte = data[i + 1];
    AnswerEditor before = editor;
    EditResult result = apply_key(editor, key);
    check_state(editor);
    check_step(before, editor, key, result);
  }
  return 0;
}

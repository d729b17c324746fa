/*
 * Edits one answer line, a key at a time. editor_start empties the line, then apply_key turns each
 * key into a change of the shared answer, position and insert flag, and its result tells the
 * caller whether to go on, beep or stop. Typed characters, tabs and a move right past the end all
 * go through enter_byte, so the length limit is kept there. Position stays between 0 and the
 * answer's length, and the helpers index the bytes without further checks.
 */
#include "services/answer_editor.h"

#include <cstring>

namespace dorva {
namespace {

bool is_word_byte(char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

char& at(AnswerEditor& editor, int index) { return editor.answer.bytes[index]; }

EditResult enter_byte(AnswerEditor& editor, char byte) {
  Answer& answer = editor.answer;
  // Past the last byte there is nothing to overwrite, so typing there lengthens the answer in
  // either mode. A full answer still takes overwriting, since the limit is tested only when it
  // would grow.
  if (editor.insert || editor.position == answer.length) {
    if (answer.length >= MAX_ANSWER_LENGTH) return EditResult::BEEP;
    std::memmove(answer.bytes + editor.position + 1, answer.bytes + editor.position,
                 static_cast<std::size_t>(answer.length - editor.position));
    ++answer.length;
  }
  at(editor, editor.position++) = byte;
  return EditResult::CONTINUE;
}

void delete_at(AnswerEditor& editor, int index) {
  Answer& answer = editor.answer;
  // This makes the delete key at the end of the answer, and backspace in an empty one, do nothing.
  if (index < 0 || index >= answer.length) return;
  std::memmove(answer.bytes + index, answer.bytes + index + 1, static_cast<std::size_t>(answer.length - index - 1));
  --answer.length;
}

EditResult move_right(AnswerEditor& editor) {
  if (editor.position < editor.answer.length) {
    ++editor.position;
    return EditResult::CONTINUE;
  }
  // At the end of the answer, moving right appends a space, or beeps when the answer is full.
  return enter_byte(editor, ' ');
}

void word_left(AnswerEditor& editor) {
  int p = editor.position;
  while (p > 0 && !is_word_byte(at(editor, p - 1))) --p;
  while (p > 0 && is_word_byte(at(editor, p - 1))) --p;
  editor.position = p;
}

// Skips the rest of the current word, then what separates it from the next: in "ab, cd" position 0
// goes to 4.
void word_right(AnswerEditor& editor) {
  int p = editor.position;
  int length = editor.answer.length;
  while (p < length && is_word_byte(at(editor, p))) ++p;
  while (p < length && !is_word_byte(at(editor, p))) ++p;
  editor.position = p;
}

void backspace(AnswerEditor& editor) {
  if (editor.position > 0) {
    // The position steps back first, so the byte left of the cursor goes.
    delete_at(editor, --editor.position);
  } else {
    // At the start of the line, backspace removes the first byte instead, and the cursor stays.
    delete_at(editor, 0);
  }
}

EditResult tab(AnswerEditor& editor) {
  // Enters at least one space, then stops at a multiple of 8: from 3 it enters five, from 8 eight.
  // Without insert mode they overwrite the text there, and those entered before a beep remain.
  do {
    if (enter_byte(editor, ' ') == EditResult::BEEP) return EditResult::BEEP;
  } while (editor.position % 8 != 0);
  return EditResult::CONTINUE;
}

// The keys that move or cut switch the insert mode off; the rest keep it.
EditResult moving_key(AnswerEditor& editor, KeyKind kind) {
  editor.insert = false;
  switch (kind) {
    case KeyKind::ENTER: return EditResult::ENTER;
    case KeyKind::LEFT:
      if (editor.position > 0) --editor.position;
      break;
    case KeyKind::RIGHT: return move_right(editor);
    case KeyKind::HOME: editor.position = 0; break;
    case KeyKind::END: editor.position = editor.answer.length; break;
    case KeyKind::WORD_LEFT: word_left(editor); break;
    case KeyKind::WORD_RIGHT: word_right(editor); break;
    // The position becomes the new end, so it remains valid.
    case KeyKind::DELETE_TO_END: editor.answer.length = editor.position; break;
    case KeyKind::ERASE:
      editor.answer.length = 0;
      editor.position = 0;
      break;
    default: break;
  }
  return EditResult::CONTINUE;
}

}  // namespace

void editor_start(AnswerEditor& editor) {
  editor.answer.length = 0;
  editor.position = 0;
  editor.insert = false;
}

EditResult apply_key(AnswerEditor& editor, Key key) {
  switch (key.kind) {
    case KeyKind::CHARACTER: return enter_byte(editor, static_cast<char>(key.byte));
    case KeyKind::BACKSPACE: backspace(editor); return EditResult::CONTINUE;
    case KeyKind::DELETE: delete_at(editor, editor.position); return EditResult::CONTINUE;
    case KeyKind::INSERT: editor.insert = !editor.insert; return EditResult::CONTINUE;
    case KeyKind::TAB: return tab(editor);
    case KeyKind::KEY_LINE: return EditResult::TOGGLE_KEY_LINE;
    case KeyKind::BREAK: return EditResult::BREAK;
    case KeyKind::IGNORED: return EditResult::CONTINUE;
    case KeyKind::REFUSED: return EditResult::BEEP;
    case KeyKind::IGNORED_INSERT_OFF: editor.insert = false; return EditResult::CONTINUE;
    default: return moving_key(editor, key.kind);
  }
}

}  // namespace dorva

// The answer being typed: its bytes, the edit position and the insert mode,
// with one small action per editing key. Actions change only this state; the
// console shows the result.
#pragma once

#include "platform/keys/keys.h"
#include "services/text.h"

namespace dorva {

struct AnswerEditor {
  Answer answer;  // at most MAX_ANSWER_LENGTH bytes
  int position;   // edit position, 0 to answer.length
  bool insert;    // insert mode; off at the start of every answer
};

enum class EditResult { CONTINUE, BEEP, ENTER, BREAK, TOGGLE_KEY_LINE };

void editor_start(AnswerEditor& editor);
EditResult apply_key(AnswerEditor& editor, Key key);

}  // namespace dorva

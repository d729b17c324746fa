// The answer being edited as the screen shows it: its bytes from the cell
// where the prompt left the cursor, run on over the following rows, and the
// cursor at the edit position.
//
// An answer that ends in the last column of a row leaves the cursor past the
// end of that row (column `columns + 1`, shown on the last column), as the
// screen's byte writer leaves it: the next byte typed goes to column 1 of the
// next row, and Enter moves on by that one row. The text window scrolls only
// when a byte of the answer would stand below its last row, never for the
// cursor alone.
#pragma once

#include "platform/screen/screen.h"
#include "services/answer_editor.h"

namespace dorva {

struct AnswerView {
  bool shown;       // the answer is edited on the screen
  int row, column;  // place of the answer's first byte; row may leave the window
  int drawn;        // bytes of the answer area drawn last time
};

// An answer that starts at the screen's cursor, nothing drawn yet.
AnswerView answer_view_at_cursor(const Screen& screen, bool shown);

// Draws the answer (blanking what a shorter answer left), scrolls the window
// when its last byte would stand below it, and puts the cursor at the edit
// position with the cursor shape of the insert mode.
void draw_answer(AnswerView& view, Screen& screen, const AnswerEditor& editor);

// Puts the screen's cursor at edit position `position` of an answer of
// `length` bytes: on the byte there, or after the last byte at the end.
void answer_cursor_to(const AnswerView& view, Screen& screen, int position, int length);

}  // namespace dorva

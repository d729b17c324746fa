#include "services/answer_view.h"

#include <algorithm>

namespace dorva {
namespace {

// Cells are counted on from column 1 of the answer's first row.
int offset_of(const AnswerView& view, int index) { return view.column - 1 + index; }

int row_of(const AnswerView& view, const Screen& screen, int index) {
  return view.row + offset_of(view, index) / screen.columns;
}

int column_of(const AnswerView& view, const Screen& screen, int index) {
  return offset_of(view, index) % screen.columns + 1;
}

}  // namespace

AnswerView answer_view_at_cursor(const Screen& screen, bool shown) {
  return AnswerView{shown, screen.row, screen.column, 0};
}

void answer_cursor_to(const AnswerView& view, Screen& screen, int position, int length) {
  int offset = offset_of(view, position);
  // At the end, a last byte in the last column (or a prompt that ended there,
  // for an empty answer) leaves the cursor past the end of its row; inside the
  // answer the cursor is always on a byte.
  bool past_end = position == length && offset > 0 && offset % screen.columns == 0;
  if (past_end) {
    screen.row = std::max(1, view.row + offset / screen.columns - 1);
    screen.column = screen.columns + 1;
  } else {
    screen.row = std::max(1, row_of(view, screen, position));
    screen.column = column_of(view, screen, position);
  }
}

void draw_answer(AnswerView& view, Screen& screen, const AnswerEditor& editor) {
  const Answer& answer = editor.answer;
  // The cursor never stands below the answer's last byte (or, for an empty
  // answer, below its first row), so the bytes alone decide the scrolling.
  while (answer.length > 0 && row_of(view, screen, answer.length - 1) > window_rows(screen)) {
    screen_scroll_window(screen);
    --view.row;
  }
  int area = std::max(answer.length, view.drawn);
  for (int i = 0; i < area; ++i) {
    int row = row_of(view, screen, i);
    if (row < 1) continue;
    std::uint8_t byte = i < answer.length ? static_cast<std::uint8_t>(answer.bytes[i]) : ' ';
    screen_put_cell(screen, row, column_of(view, screen, i), byte);
  }
  view.drawn = answer.length;
  answer_cursor_to(view, screen, editor.position, answer.length);
  screen.insert_cursor = editor.insert;
}

}  // namespace dorva

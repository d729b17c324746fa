// A fixed buffer that marks, sheets and history lines are written into:
// what does not fit is dropped and `full` says so.
#pragma once

#include <cstddef>
#include <string_view>

namespace dorva {

struct TextOut {
  char* data;
  std::size_t capacity;
  std::size_t length = 0;
  bool full = false;  // something did not fit

  std::string_view text() const { return std::string_view(data, length); }
};

void put(TextOut& out, std::string_view text);
void put_char(TextOut& out, char c);
void put_sign(TextOut& out, char32_t code_point);  // as UTF-8
void put_number(TextOut& out, long long value);
// `count` copies of `text`.
void put_repeated(TextOut& out, std::string_view text, int count);

// Writes `name` (a file name as given) for a line of text: valid UTF-8
// without control characters ('?' for those), cut with "…" beyond `columns`.
void put_shown_name(TextOut& out, std::string_view name, int columns);

}  // namespace dorva

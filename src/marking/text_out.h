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
// A sign as a text writes it: a prosign as "<SK>", any other as put_sign.
void put_written_sign(TextOut& out, char32_t sign);
// The characters put_written_sign writes for `sign`.
int written_width(char32_t sign);
void put_number(TextOut& out, long long value);
// `count` copies of `text`.
void put_repeated(TextOut& out, std::string_view text, int count);

// Writes `name` (a file name as given) for a line of text: valid UTF-8
// without control characters ('?' for those), cut with "…" beyond `columns`
// characters.
void put_shown_name(TextOut& out, std::string_view name, int columns);

// The columns a terminal gives `code_point`: 0 for a combining mark or a
// character of no width, 2 for a wide one (the East Asian scripts, most
// emoji), else 1.
int sign_columns(char32_t code_point);

// The columns `name` takes shown whole, as put_shown_name_end shows it.
int shown_columns(std::string_view name);

// Writes `name` as put_shown_name does, within `columns` display columns
// (and 8 bytes a column): whole where it fits, else "…" and as much of its
// end as fits, so that a path keeps the file's own name.
void put_shown_name_end(TextOut& out, std::string_view name, int columns);

}  // namespace dorva

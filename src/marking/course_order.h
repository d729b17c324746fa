// The order in which a course adds its characters: the Koch order of 41
// characters in 40 lessons (the first lesson two of them), or an order of
// the learner's own read from one line of a file, so that a class can leave
// out what its exam never sends.
#pragma once

#include <string_view>

namespace dorva {

inline constexpr int MAX_ORDER_SIGNS = 64;
inline constexpr int FIRST_LESSON_SIGNS = 2;

struct CourseOrder {
  char32_t signs[MAX_ORDER_SIGNS];  // upper-cased
  int count;
};

void koch_order(CourseOrder& out);

enum class OrderRead { READ, TOO_FEW, NO_CODE, REPEATED, TOO_MANY, NOT_UTF8 };

// Reads an order from the first line of `text` (a '\r' before its '\n' is
// the line's end too): its characters in turn, blanks between them passed
// over, letters in either case. On anything but READ, `bad` is the
// character refused (0 for TOO_FEW and NOT_UTF8) and `out` is left as it was.
OrderRead read_order(std::string_view text, CourseOrder& out, char32_t& bad);

// The characters a lesson draws from when `added` lessons have each added
// one after the first's two: at least the first two, at most the order.
int lesson_signs(const CourseOrder& order, int added);

// Where `sign` is in the order, or -1.
int order_place(const CourseOrder& order, char32_t sign);

}  // namespace dorva

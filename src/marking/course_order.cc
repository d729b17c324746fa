/*
 * Supplies the order in which a course brings in its characters, either the built-in one or one
 * parsed from a line of text. Parsing checks each character before it is stored, and order_place
 * serves both that check and later lookups. lesson_signs turns a number of added lessons into a
 * length of the order.
 */
#include "marking/course_order.h"

#include <cstdint>

#include "marking/copy_reader.h"
#include "morse/morse_code.h"
#include "platform/text/utf8.h"

namespace dorva {

namespace {

constexpr char32_t KOCH[] = {U'K', U'M', U'U', U'R', U'E', U'S', U'N', U'A', U'P', U'T', U'L', U'W', U'I', U'.',
                             U'J', U'Z', U'=', U'F', U'O', U'Y', U',', U'V', U'G', U'5', U'/', U'Q', U'9', U'2',
                             U'H', U'3', U'8', U'B', U'?', U'4', U'7', U'C', U'1', U'D', U'6', U'0', U'X'};

}  // namespace

void koch_order(CourseOrder& out) {
  out.count = 0;
  for (char32_t sign : KOCH) out.signs[out.count++] = sign;
}

OrderRead read_order(std::string_view text, CourseOrder& out, char32_t& bad) {
  // The order is built in a local copy, so that each early return leaves `out` untouched.
  CourseOrder read{};
  bad = 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::size_t at = 0;
  while (at < text.size() && text[at] != '\n' && text[at] != '\r') {
    Utf8Read next = utf8_read(bytes + at, static_cast<int>(text.size() - at));
    if (next.length == 0) return OrderRead::NOT_UTF8;
    at += static_cast<std::size_t>(next.length);
    if (morse_blank(next.code_point)) continue;
    char32_t sign = sign_upper(next.code_point);
    // A prosign's own sign written as such is no prosign, and is never sent.
    if (morse_code(sign) == nullptr || prosign_name(sign) != nullptr) {
      bad = sign;
      return OrderRead::NO_CODE;
    }
    // Tested before the room is, so a repeated character is reported as REPEATED even when the
    // order is full.
    if (order_place(read, sign) >= 0) {
      bad = sign;
      return OrderRead::REPEATED;
    }
    if (read.count == MAX_ORDER_SIGNS) {
      bad = sign;
      return OrderRead::TOO_MANY;
    }
    read.signs[read.count++] = sign;
  }
  if (read.count < FIRST_LESSON_SIGNS) return OrderRead::TOO_FEW;
  out = read;
  return OrderRead::READ;
}

int lesson_signs(const CourseOrder& order, int added) {
  // A negative `added` counts as none. With the 41 Koch characters, 39 added lessons reach the
  // whole order and further ones change nothing.
  int signs = FIRST_LESSON_SIGNS + (added > 0 ? added : 0);
  return signs < order.count ? signs : order.count;
}

int order_place(const CourseOrder& order, char32_t sign) {
  for (int i = 0; i < order.count; ++i) {
    if (order.signs[i] == sign) return i;
  }
  return -1;
}

}  // namespace dorva

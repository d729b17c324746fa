#include "marking/course_order.h"

#include <gtest/gtest.h>

#include <string>

#include "marking/copy_reader.h"
#include "morse/morse_code.h"
#include "platform/text/utf8.h"

namespace dorva {
namespace {

TEST(CourseOrder, KochOrderHasFortyOneInFortyLessons) {
  CourseOrder order{};
  koch_order(order);
  ASSERT_EQ(order.count, 41);
  EXPECT_EQ(order.signs[0], U'K');
  EXPECT_EQ(order.signs[1], U'M');
  EXPECT_EQ(order.signs[13], U'.');
  EXPECT_EQ(order.signs[40], U'X');
  EXPECT_EQ(order_place(order, U'H'), 28);
  EXPECT_EQ(order_place(order, U'!'), -1);
  EXPECT_EQ(lesson_signs(order, 0), 2);
  EXPECT_EQ(lesson_signs(order, -3), 2);
  EXPECT_EQ(lesson_signs(order, 38), 40);
  EXPECT_EQ(lesson_signs(order, 39), 41);  // the 40th lesson: all of them
  EXPECT_EQ(lesson_signs(order, 90), 41);
  for (int i = 0; i < order.count; ++i) EXPECT_EQ(order_place(order, order.signs[i]), i);
}

TEST(CourseOrder, ReadsTheFirstLineOfAFile) {
  struct Case {
    const char* text;
    OrderRead result;
    int count;
    char32_t last_or_bad;
  };
  const Case cases[] = {
      {"kmurESNA\n", OrderRead::READ, 8, U'A'},
      {"K M\tU\r\nX Y Z\n", OrderRead::READ, 3, U'U'},  // only the first line
      {"k m 5 /", OrderRead::READ, 4, U'/'},            // no line end at all
      {"\xc3\xa8k", OrderRead::READ, 2, U'K'},          // è has a code, upper-cased
      {"K", OrderRead::TOO_FEW, 0, 0},
      {"\nKM", OrderRead::TOO_FEW, 0, 0},
      {"KM#", OrderRead::NO_CODE, 0, U'#'},
      {"KMk", OrderRead::REPEATED, 0, U'K'},
      {"KM\xff", OrderRead::NOT_UTF8, 0, 0},
      {"KM\xee\x80\x80", OrderRead::NO_CODE, 0, 0xE000},  // the sign <SK> stands for, written as such, is sent as none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CourseOrder order{};
    koch_order(order);
    char32_t bad = 1;
    ASSERT_EQ(read_order(c.text, order, bad), c.result);
    if (c.result == OrderRead::READ) {
      EXPECT_EQ(order.count, c.count);
      EXPECT_EQ(order.signs[order.count - 1], c.last_or_bad);
      EXPECT_EQ(bad, 0U);
    } else {
      EXPECT_EQ(order.count, 41);  // left as it was
      EXPECT_EQ(bad, c.last_or_bad);
    }
  }
}

TEST(CourseOrder, ALongerOrderThanFitsIsRefused) {
  // Every character with a code up to U+017F, in UTF-8: more than fit.
  std::string text;
  int with_code = 0;
  for (char32_t c = U'!'; c < 0x180; ++c) {
    if (morse_code(c) == nullptr || sign_upper(c) != c) continue;
    char bytes[4];
    text.append(bytes, static_cast<std::size_t>(utf8_write(c, bytes)));
    ++with_code;
  }
  ASSERT_GT(with_code, MAX_ORDER_SIGNS);
  CourseOrder order{};
  char32_t bad = 0;
  EXPECT_EQ(read_order(text, order, bad), OrderRead::TOO_MANY);
  EXPECT_NE(bad, 0U);
  EXPECT_EQ(order.count, 0);
}

}  // namespace
}  // namespace dorva

#include "marking/course_exam.h"

#include <gtest/gtest.h>

#include <string>

#include "generation/group_text.h"
#include "marking/copy_reader.h"
#include "marking/practice_text.h"

namespace dorva {
namespace {

// The course's exam is marked by the Italian test's rule: three wrong
// characters in each of five groups are 15 errors, more than the plain
// allowance of 12, but the rule counts each group's as two at most.
TEST(CourseExam, TheItalianRuleCapsEachGroupsErrors) {
  static MarkingWork work;
  static char bytes[GROUP_TEXT_CAPACITY];
  TextOut out{bytes, sizeof bytes};
  write_exam_groups(out, EXAM_FIGURE_GROUPS, 4320000);
  ASSERT_FALSE(out.full);
  ASSERT_EQ(read_sent_signs(reinterpret_cast<const std::uint8_t*>(bytes), out.length, TextEncoding::utf8, work.sent),
            ReadTrouble::none);
  ASSERT_EQ(work.sent.count, EXAM_GROUPS * 5);
  std::string copy;
  for (int i = 0; i < work.sent.count; ++i) {
    int group = i / 5;
    bool wrong = group < 5 && i % 5 < 3;
    char sent = static_cast<char>(work.sent.sign[i]);
    copy += wrong ? (sent == '0' ? '1' : sent >= 'A' ? (sent == 'A' ? 'B' : 'A') : '0') : sent;
    if (i % 5 == 4) copy += ' ';
  }
  ASSERT_EQ(
      read_signs(reinterpret_cast<const std::uint8_t*>(copy.data()), copy.size(), TextEncoding::utf8, work.copied),
      ReadTrouble::none);
  const ExamRule* italian = find_exam_rule("it");
  ASSERT_NE(italian, nullptr);
  mark_exam_copy(work, italian);
  EXPECT_EQ(work.mark.counts.errors, 15);
  EXPECT_EQ(work.rule_mark.errors, 10);
  EXPECT_TRUE(exam_copy_passed(work));
  mark_exam_copy(work, nullptr);
  EXPECT_EQ(work.mark.counts.max_errors, 12);
  EXPECT_FALSE(exam_copy_passed(work));
}

}  // namespace
}  // namespace dorva

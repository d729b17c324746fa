#include "marking/course_exam.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "marking/copy_reader.h"
#include "marking/practice_text.h"

namespace dorva {
namespace {

std::string exam_text(std::uint64_t seed) {
  DrawRandom random{seed};
  static char bytes[4096];
  TextOut out{bytes, sizeof bytes};
  course_exam_text(random, out);
  return std::string(out.text());
}

TEST(CourseExam, TheTextIsOfTheExamsKind) {
  std::string text = exam_text(11);
  EXPECT_EQ(text, exam_text(11));
  EXPECT_NE(text, exam_text(12));
  ASSERT_EQ(text.substr(0, 9), " VVVVV \r\n");
  std::istringstream lines(text.substr(9));
  std::string line;
  int groups = 0;
  int figures = 0;
  int line_count = 0;
  while (std::getline(lines, line)) {
    ++line_count;
    ASSERT_EQ(line.back(), '\r');
    std::istringstream words(line);
    std::string group;
    while (words >> group) {
      ++groups;
      ASSERT_EQ(group.size(), 5U) << group;
      bool digits = std::isdigit(static_cast<unsigned char>(group[0])) != 0;
      for (char c : group) {
        EXPECT_TRUE(digits ? std::isdigit(static_cast<unsigned char>(c)) != 0 : (c >= 'A' && c <= 'Z')) << group;
      }
      figures += digits ? 1 : 0;
    }
  }
  EXPECT_EQ(groups, 48);
  EXPECT_EQ(figures, 8);
  EXPECT_EQ(line_count, 10);  // five groups a line, the last line three
}

TEST(CourseExam, TwelveErrorsInTwoHundredFortyPass) {
  static MarkingWork work;
  std::string text = exam_text(5);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  ASSERT_EQ(read_sent_signs(bytes, text.size(), TextEncoding::utf8, work.sent), ReadTrouble::none);
  ASSERT_EQ(work.sent.count, 240);
  for (int missed : {12, 13}) {
    // The copy without the last `missed` characters.
    std::string copy;
    for (int i = 0; i < work.sent.count - missed; ++i) copy += static_cast<char>(work.sent.sign[i]);
    ASSERT_EQ(
        read_signs(reinterpret_cast<const std::uint8_t*>(copy.data()), copy.size(), TextEncoding::utf8, work.copied),
        ReadTrouble::none);
    mark_exam_copy(work);
    EXPECT_EQ(work.mark.counts.errors, missed);
    EXPECT_EQ(work.mark.counts.max_errors, 12);
    EXPECT_EQ(work.mark.counts.passed, missed <= 12);
  }
}

}  // namespace
}  // namespace dorva

#include "services/text_rule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace dorva {
namespace {

// Copies the answer into a buffer of exactly its size, so that the sanitizer
// catches any read past its end.
TextRuleResult read_exact(const std::string& answer, std::unique_ptr<char[]>& buffer) {
  buffer = std::make_unique<char[]>(answer.size() + 1);  // + 1: never zero-sized
  answer.copy(buffer.get(), answer.size());
  return read_text_rule(Text(buffer.get(), answer.size()));
}

TEST(TextRule, ReadsTheValue) {
  struct Case {
    std::string answer, value;
  };
  const Case cases[] = {
      {"  ESAME  ", "ESAME"},
      {"", ""},
      {" \t\n ", ""},
      {"\"  a,b \"", "  a,b "},  // quotes keep commas and spaces
      {"\t\n ESAME", "ESAME"},
      {"aBc", "aBc"},
      {"a b", "a b"},
      {"ESAME\t", "ESAME\t"},  // only spaces are trimmed from the end
      {"ESAME \t ", "ESAME \t"},
      {"\"abc", "abc"},  // no closing quote: up to the end
      {"\"ab\" \t\n", "ab"},
      {"\"\"", ""},
      {"\"", ""},
      {"ab\"c", "ab\"c"},
      {"\x85\xC9\xCD", "\x85\xC9\xCD"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<char[]> buffer;
    TextRuleResult r = read_exact(c.answer, buffer);
    EXPECT_TRUE(r.ok) << "[" << c.answer << "]";
    EXPECT_EQ(r.value, c.value) << "[" << c.answer << "]";
  }
}

TEST(TextRule, FailsWhenAnythingButBlanksFollowsTheValue) {
  const std::string cases[] = {"a,b", "A,B", "abc,", ",abc", " , ", "\"ab\"c", "\"ab\",c", "\"ab\" x", " \"a\"b"};
  for (const std::string& answer : cases) {
    std::unique_ptr<char[]> buffer;
    TextRuleResult r = read_exact(answer, buffer);
    EXPECT_FALSE(r.ok) << "[" << answer << "]";
    EXPECT_TRUE(r.value.empty()) << "[" << answer << "]";
  }
}

TEST(TextRule, ValueIsAViewIntoTheAnswer) {
  const std::string answer = "  \"x y\"  ";
  TextRuleResult r = read_text_rule(answer);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value.data(), answer.data() + 3);
  EXPECT_EQ(r.value.size(), 3u);
}

TEST(TextRule, ReadsOnlyTheAnswersLength) {
  const std::string bytes = "AB,C";
  TextRuleResult r = read_text_rule(Text(bytes.data(), 2));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.value, "AB");
}

}  // namespace
}  // namespace dorva

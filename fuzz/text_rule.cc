// The text rule over any answer: the value is a piece of the answer itself,
// and what the rule says about quotes, commas and blanks holds for it.
#include "services/text_rule.h"

#include <cstddef>
#include <cstdint>

#include "check.h"
#include "services/answer_blank.h"

using namespace dorva;

namespace {

bool is_blank(char byte) { return is_answer_blank(static_cast<std::uint8_t>(byte)); }

std::size_t first_non_blank(Text answer) {
  std::size_t pos = 0;
  while (pos < answer.size() && is_blank(answer[pos])) ++pos;
  return pos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Text answer(reinterpret_cast<const char*>(data), size);
  TextRuleResult result = read_text_rule(answer);
  if (!result.ok) {
    FUZZ_CHECK(result.value.empty());
    // Only bytes after the value can make the rule fail, so there must be some
    // byte other than a blank in the answer.
    FUZZ_CHECK(first_non_blank(answer) < answer.size());
    return 0;
  }
  Text value = result.value;
  FUZZ_CHECK(value.data() >= answer.data());
  FUZZ_CHECK(value.data() + value.size() <= answer.data() + answer.size());
  std::size_t start = first_non_blank(answer);
  bool quoted = start < answer.size() && answer[start] == '"';
  if (quoted) {
    FUZZ_CHECK(value.data() == answer.data() + start + 1);
    FUZZ_CHECK(value.find('"') == Text::npos);
  } else {
    FUZZ_CHECK(value.find(',') == Text::npos);
    FUZZ_CHECK(value.empty() || value.back() != ' ');
    FUZZ_CHECK(value.empty() || !is_blank(value.front()));
    FUZZ_CHECK(value.data() == answer.data() + start);
  }
  // Whatever follows the value is blanks (and the closing quote).
  std::size_t after = static_cast<std::size_t>(value.data() - answer.data()) + value.size();
  if (quoted && after < answer.size() && answer[after] == '"') ++after;
  for (std::size_t pos = after; pos < answer.size(); ++pos) {
    FUZZ_CHECK(is_blank(answer[pos]) || (!quoted && answer[pos] == ' '));
  }
  // An answer with no quote, comma or blank at all is its own value.
  if (answer.find_first_of("\", \t\n") == Text::npos) FUZZ_CHECK(value == answer);
  return 0;
}

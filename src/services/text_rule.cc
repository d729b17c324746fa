#include "services/text_rule.h"

#include "services/answer_blank.h"

namespace dorva {
namespace {

std::size_t skip_blanks(Text answer, std::size_t pos) {
  while (pos < answer.size() && is_answer_blank(byte_at(answer, pos))) ++pos;
  return pos;
}

std::size_t find_byte(Text answer, std::size_t pos, char wanted) {
  while (pos < answer.size() && answer[pos] != wanted) ++pos;
  return pos;
}

}  // namespace

TextRuleResult read_text_rule(Text answer) {
  std::size_t start = skip_blanks(answer, 0);
  std::size_t end = 0;   // one past the value
  std::size_t rest = 0;  // where the bytes after the value begin
  if (start < answer.size() && answer[start] == '"') {
    ++start;
    end = find_byte(answer, start, '"');
    rest = end < answer.size() ? end + 1 : end;  // past the closing quote
  } else {
    end = find_byte(answer, start, ',');
    rest = end;
    while (end > start && answer[end - 1] == ' ') --end;  // spaces only, not tabs
  }
  if (skip_blanks(answer, rest) != answer.size()) return {false, Text()};
  return {true, answer.substr(start, end - start)};
}

}  // namespace dorva

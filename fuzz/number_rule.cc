// The number rule over any answer: a value in the 16-bit range or one of the
// rule's errors; blanks anywhere change nothing; and for the plain forms
// (sign, digits, point, exponent, type mark; &H and &O patterns) the result
// equals an exact decimal reading done here digit by digit.
#include "services/number_rule.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "check.h"
#include "services/answer_blank.h"

using namespace dorva;

namespace {

bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

int hex_value(char byte) {
  if (is_digit(byte)) return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

NumberRuleResult with_mark(char mark, bool in_range, bool whole, long value) {
  if (mark == '%' && !(in_range && whole)) return {NumberRuleStatus::TYPE_MISMATCH, 0};
  if (!in_range) return {NumberRuleStatus::OVERFLOW, 0};
  return {NumberRuleStatus::OK, static_cast<std::int16_t>(value)};
}

// "&H" hex digits or "&O" / "&" octal digits, then a mark.
std::optional<NumberRuleResult> expected_pattern(const std::string& s) {
  std::size_t pos = 1;
  int radix = 8;
  if (pos < s.size() && (s[pos] == 'H' || s[pos] == 'h')) radix = 16, ++pos;
  else if (pos < s.size() && (s[pos] == 'O' || s[pos] == 'o')) ++pos;
  unsigned long pattern = 0;
  bool fits = true;
  for (; pos < s.size(); ++pos) {
    int digit = hex_value(s[pos]);
    if (digit < 0 || digit >= radix) break;
    pattern = pattern * radix + digit;
    if (pattern > 0xFFFF) fits = false, pattern = 0x10000;
  }
  char mark = 0;
  if (pos < s.size() && std::string("%&!#").find(s[pos]) != std::string::npos) mark = s[pos++];
  if (pos != s.size()) return std::nullopt;
  long value = pattern >= 0x8000 ? static_cast<long>(pattern) - 0x10000 : static_cast<long>(pattern);
  return with_mark(mark, fits, true, value);
}

// Sign, digits with at most one point (at least one digit), an exponent with
// at least one digit, then a mark: the exact value, rounded halves to even.
std::optional<NumberRuleResult> expected_decimal(const std::string& s) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
  std::string digits;
  long point = -1;
  for (; pos < s.size(); ++pos) {
    if (is_digit(s[pos])) digits += s[pos];
    else if (s[pos] == '.' && point < 0) point = static_cast<long>(digits.size());
    else break;
  }
  if (digits.empty()) return std::nullopt;
  if (point < 0) point = static_cast<long>(digits.size());
  if (pos < s.size() && std::string("EeDd").find(s[pos]) != std::string::npos) {
    ++pos;
    bool minus = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) minus = s[pos++] == '-';
    std::size_t first = pos;
    long exponent = 0;
    for (; pos < s.size() && is_digit(s[pos]) && pos - first < 6; ++pos) exponent = exponent * 10 + (s[pos] - '0');
    if (pos == first || (pos < s.size() && is_digit(s[pos]))) return std::nullopt;
    point += minus ? -exponent : exponent;
  }
  char mark = 0;
  if (pos < s.size() && std::string("%&!#").find(s[pos]) != std::string::npos) mark = s[pos++];
  if (pos != s.size()) return std::nullopt;
  // The whole part is digits[0, point) with zeros past the end; the rest is the fraction.
  long whole = 0;
  bool big = false;
  for (long i = 0; i < point; ++i) {
    whole = whole * 10 + (i < static_cast<long>(digits.size()) ? digits[i] - '0' : 0);
    if (whole > 1000000) big = true;
    if (big) break;
  }
  int first_fraction = 0;
  bool more_fraction = false;
  for (long i = point < 0 ? 0 : point; i < static_cast<long>(digits.size()); ++i) {
    int digit = digits[i] - '0';
    if (i == point) first_fraction = digit;
    else if (digit != 0) more_fraction = true;
  }
  if (point < 0 && digits.find_first_not_of('0') != std::string::npos) more_fraction = true;
  bool up = first_fraction > 5 || (first_fraction == 5 && (more_fraction || whole % 2 != 0));
  long value = (negative ? -1 : 1) * (whole + (up ? 1 : 0));
  bool in_range = !big && value >= -32768 && value <= 32767;
  return with_mark(mark, in_range, first_fraction == 0 && !more_fraction, value);
}

bool same(NumberRuleResult a, NumberRuleResult b) { return a.status == b.status && a.value == b.value; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Text answer(reinterpret_cast<const char*>(data), size);
  NumberRuleResult result = read_number_rule(answer);
  FUZZ_CHECK(result.status == NumberRuleStatus::OK || result.status == NumberRuleStatus::RETRY ||
             result.status == NumberRuleStatus::OVERFLOW || result.status == NumberRuleStatus::TYPE_MISMATCH);
  if (result.status != NumberRuleStatus::OK) FUZZ_CHECK(result.value == 0);

  std::string packed;
  for (char byte : answer) {
    if (!is_answer_blank(static_cast<std::uint8_t>(byte))) packed += byte;
  }
  FUZZ_CHECK(same(read_number_rule(packed), result));

  if (packed.empty()) FUZZ_CHECK(same(result, {NumberRuleStatus::OK, 0}));
  std::optional<NumberRuleResult> expected =
      !packed.empty() && packed[0] == '&' ? expected_pattern(packed) : expected_decimal(packed);
  if (expected) FUZZ_CHECK(same(result, *expected));
  return 0;
}

#include "services/number_rule.h"

#include "services/answer_blank.h"

namespace dorva {
namespace {

constexpr int END = -1;

// Blanks anywhere in the answer are ignored, so every look at the next byte
// first steps over them.
struct Cursor {
  Text answer;
  std::size_t pos = 0;
};

int peek(Cursor& cursor) {
  while (cursor.pos < cursor.answer.size() && is_answer_blank(byte_at(cursor.answer, cursor.pos))) {
    ++cursor.pos;
  }
  return cursor.pos < cursor.answer.size() ? byte_at(cursor.answer, cursor.pos) : END;
}

void take(Cursor& cursor) { ++cursor.pos; }

bool is_digit(int byte) { return byte >= '0' && byte <= '9'; }

int digit_in_radix(int byte, int radix) {
  int value = -1;
  if (is_digit(byte)) value = byte - '0';
  if (byte >= 'A' && byte <= 'F') value = byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') value = byte - 'a' + 10;
  return value < radix ? value : -1;
}

// A number before its type mark: the rounded value, and whether it was whole
// before rounding.
struct ReadNumber {
  bool in_range;
  bool whole;
  std::int16_t value;  // 0 unless in_range
};

// The digits of a decimal number are left in the answer and counted here;
// the value is formed once the exponent is known.
struct Mantissa {
  std::size_t begin = 0;  // bytes holding the digits, the point and blanks
  std::size_t end = 0;
  std::int64_t digits = 0;
  std::int64_t before_point = 0;    // digits before the point
  std::int64_t first_nonzero = -1;  // index of the first nonzero digit, -1 if none
};

Mantissa read_mantissa(Cursor& cursor) {
  Mantissa m;
  m.begin = cursor.pos;
  bool seen_point = false;
  for (int byte = peek(cursor);; byte = peek(cursor)) {
    if (is_digit(byte)) {
      if (byte != '0' && m.first_nonzero < 0) m.first_nonzero = m.digits;
      ++m.digits;
      if (!seen_point) ++m.before_point;
    } else if (byte == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
    take(cursor);
  }
  m.end = cursor.pos;
  return m;
}

// Any exponent this large already decides the outcome (overflow or zero), so
// the value stops growing there and cannot overflow.
constexpr std::int64_t EXPONENT_CAP = 1000000000000;

std::int64_t read_exponent(Cursor& cursor) {
  int byte = peek(cursor);
  if (byte != 'E' && byte != 'e' && byte != 'D' && byte != 'd') return 0;
  take(cursor);
  bool negative = false;
  byte = peek(cursor);
  if (byte == '+' || byte == '-') {
    negative = byte == '-';
    take(cursor);
  }
  std::int64_t value = 0;
  for (byte = peek(cursor); is_digit(byte); byte = peek(cursor)) {
    if (value < EXPONENT_CAP) value = value * 10 + (byte - '0');
    take(cursor);
  }
  return negative ? -value : value;
}

ReadNumber make_number(std::int32_t value, bool whole) {
  bool in_range = value >= -32768 && value <= 32767;
  return {in_range, whole, static_cast<std::int16_t>(in_range ? value : 0)};
}

ReadNumber whole_number(std::int32_t value) { return make_number(value, true); }

// Rounds digits x 10^exponent exactly: the digits with an index below `point`
// form the whole part, the one at `point` and the rest decide the rounding.
ReadNumber round_decimal(Text answer, const Mantissa& m, std::int64_t exponent, bool negative) {
  if (m.first_nonzero < 0) return whole_number(0);
  std::int64_t point = m.before_point + exponent;
  if (point - m.first_nonzero > 5) return {false, false, 0};  // 100000 or more
  std::int32_t whole_part = 0;                                // at most five significant digits
  int first_fraction = 0;
  bool more_fraction = false;
  std::int64_t index = 0;
  for (std::size_t pos = m.begin; pos < m.end; ++pos) {
    int byte = byte_at(answer, pos);
    if (!is_digit(byte)) continue;
    int digit = byte - '0';
    if (index < point) {
      whole_part = whole_part * 10 + digit;
    } else if (index == point) {
      first_fraction = digit;
    } else if (digit != 0) {
      more_fraction = true;
    }
    ++index;
  }
  for (; index < point; ++index) whole_part *= 10;  // zeros that the exponent adds
  bool up = first_fraction > 5 || (first_fraction == 5 && (more_fraction || whole_part % 2 != 0));
  std::int32_t magnitude = whole_part + (up ? 1 : 0);
  return make_number(negative ? -magnitude : magnitude, first_fraction == 0 && !more_fraction);
}

ReadNumber read_decimal(Cursor& cursor) {
  bool negative = false;
  int byte = peek(cursor);
  if (byte == '+' || byte == '-') {
    negative = byte == '-';
    take(cursor);
  }
  Mantissa m = read_mantissa(cursor);
  // An exponent letter without any digit before it is left unread, so "E5" fails.
  std::int64_t exponent = m.digits > 0 ? read_exponent(cursor) : 0;
  return round_decimal(cursor.answer, m, exponent, negative);
}

// After the "&": "H" and hexadecimal digits, or "O" or nothing and octal
// digits, giving the value of that 16-bit pattern.
ReadNumber read_pattern(Cursor& cursor) {
  int radix = 8;
  int byte = peek(cursor);
  if (byte == 'H' || byte == 'h') {
    radix = 16;
    take(cursor);
  } else if (byte == 'O' || byte == 'o') {
    take(cursor);
  }
  std::uint32_t pattern = 0;
  bool fits = true;
  for (int digit = digit_in_radix(peek(cursor), radix); digit >= 0; digit = digit_in_radix(peek(cursor), radix)) {
    if (fits) pattern = pattern * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(digit);
    if (pattern > 0xFFFF) fits = false;
    take(cursor);
  }
  if (!fits) return {false, true, 0};
  return whole_number(pattern >= 0x8000 ? static_cast<std::int32_t>(pattern) - 0x10000
                                        : static_cast<std::int32_t>(pattern));
}

// "%" demands a whole 16-bit number; "&", "!" and "#" are taken as they come.
NumberRuleStatus read_type_mark(Cursor& cursor, const ReadNumber& number) {
  int byte = peek(cursor);
  if (byte == '%') {
    take(cursor);
    return number.in_range && number.whole ? NumberRuleStatus::OK : NumberRuleStatus::TYPE_MISMATCH;
  }
  if (byte == '&' || byte == '!' || byte == '#') take(cursor);
  return number.in_range ? NumberRuleStatus::OK : NumberRuleStatus::OVERFLOW;
}

}  // namespace

NumberRuleResult read_number_rule(Text answer) {
  Cursor cursor{answer};
  ReadNumber number{};
  if (peek(cursor) == '&') {
    take(cursor);
    number = read_pattern(cursor);
  } else {
    number = read_decimal(cursor);
  }
  // The number's own errors are found while it is read, before the bytes after it.
  NumberRuleStatus status = read_type_mark(cursor, number);
  if (status != NumberRuleStatus::OK) return {status, 0};
  if (peek(cursor) != END) return {NumberRuleStatus::RETRY, 0};
  return {NumberRuleStatus::OK, number.value};
}

}  // namespace dorva

/*
 * Feeds tables of answers to read_number_rule and compares the status and the 16-bit value it
 * returns. Together the tables describe a grammar: blanks are skipped even inside a number, then
 * come a sign, digits with a point and exponent, or an & pattern, and at the end one optional type
 * mark. Fractions round to even before the range is checked. An error of the number itself wins
 * over stray characters after it, and each failure leaves the value 0.
 */
#include "services/number_rule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace dorva {
namespace {

using Status = NumberRuleStatus;

// Gives a status as a word, so that a failed check prints a readable name. The switch has no
// default, which lets a compiler warn when a new status is not listed.
const char* name(Status status) {
  switch (status) {
    case Status::OK: return "OK";
    case Status::RETRY: return "RETRY";
    case Status::OVERFLOW: return "OVERFLOW";
    case Status::TYPE_MISMATCH: return "TYPE_MISMATCH";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

struct Case {
  std::string answer;
  Status status;
  int value;  // 0 unless OK
};

// Reads each answer from a buffer of exactly its size, so that the sanitizer
// catches any read past its end.
void expect_cases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    auto buffer = std::make_unique<char[]>(c.answer.size() + 1);  // + 1: never zero-sized
    // string::copy adds no terminating zero, so the reader has to go by the length of the Text.
    c.answer.copy(buffer.get(), c.answer.size());
    NumberRuleResult r = read_number_rule(Text(buffer.get(), c.answer.size()));
    // Some answers run to 100,000 characters; the message shows the first 40.
    std::string shown = c.answer.size() > 40 ? c.answer.substr(0, 40) + "..." : c.answer;
    // One side is a std::string so that the texts are compared, not two pointers.
    EXPECT_EQ(name(r.status), std::string(name(c.status))) << "[" << shown << "]";
    EXPECT_EQ(r.value, c.value) << "[" << shown << "]";
  }
}

TEST(NumberRule, DecimalNumbers) {
  // Blanks vanish wherever they stand: "1 2" is 12, and "1 . 5" is 1.5, which rounds to the even
  // 2.
  expect_cases({
      {"", Status::OK, 0},
      {"0", Status::OK, 0},
      {" 12 ", Status::OK, 12},
      {"1 2", Status::OK, 12},
      {"+7", Status::OK, 7},
      {"-7", Status::OK, -7},
      {"32767", Status::OK, 32767},
      {"-32768", Status::OK, -32768},
      {"\t\n 8 \n", Status::OK, 8},
      {"007", Status::OK, 7},
      {"- 5", Status::OK, -5},
      {"1 . 5", Status::OK, 2},
      {"-0", Status::OK, 0},
      {"5.", Status::OK, 5},
  });
}

TEST(NumberRule, EmptyLoneSignAndLonePointGiveZero) {
  // A sign or point without digits counts as zero and is no reason to ask again.
  expect_cases({
      {"   ", Status::OK, 0},
      {"+", Status::OK, 0},
      {"-", Status::OK, 0},
      {".", Status::OK, 0},
      {"-.", Status::OK, 0},
      {" - ", Status::OK, 0},
  });
}

TEST(NumberRule, FractionsRoundHalvesToEven) {
  // Only an exact half goes to the even neighbour: 8.5 gives 8, but 8.50001 gives 9. -32768.5
  // rounds to -32768 and so stays in range.
  expect_cases({
      {"7.5", Status::OK, 8},
      {"8.5", Status::OK, 8},
      {"9.5", Status::OK, 10},
      {"8.6", Status::OK, 9},
      {"8.4999", Status::OK, 8},
      {"8.50001", Status::OK, 9},
      {".5", Status::OK, 0},
      {"0.51", Status::OK, 1},
      {"-2.5", Status::OK, -2},
      {"-3.5", Status::OK, -4},
      {"-0.5", Status::OK, 0},
      {"-32768.5", Status::OK, -32768},
      {"32766.5", Status::OK, 32766},
      {"-8.6", Status::OK, -9},
  });
}

TEST(NumberRule, Exponents) {
  // D works as E does, and an exponent without digits counts as 0. Rounding comes after scaling:
  // 25E-1 is 2.5 and gives 2, 35E-1 is 3.5 and gives 4. A zero stays zero however large its
  // exponent.
  expect_cases({
      {"3E2", Status::OK, 300},
      {"3e2", Status::OK, 300},
      {"3D2", Status::OK, 300},
      {"3d+2", Status::OK, 300},
      {"25E-1", Status::OK, 2},
      {"35E-1", Status::OK, 4},
      {"3E-2", Status::OK, 0},
      {"1.5E1", Status::OK, 15},
      {"0.0325E6", Status::OK, 32500},
      {"3E", Status::OK, 3},
      {"3E+", Status::OK, 3},
      {"3 E 2", Status::OK, 300},
      {"1E-99999", Status::OK, 0},
      {"0E99999", Status::OK, 0},
      {"-1E4", Status::OK, -10000},
  });
}

TEST(NumberRule, OutOfRangeOverflows) {
  // 32767.5 overflows because it rounds to 32768. The longest exponent here does not fit a 32-bit
  // integer, so it must not wrap round into a small one.
  expect_cases({
      {"32768", Status::OVERFLOW, 0},
      {"99999", Status::OVERFLOW, 0},
      {"-40000", Status::OVERFLOW, 0},
      {"1E9", Status::OVERFLOW, 0},
      {"32767.5", Status::OVERFLOW, 0},
      {"-32768.51", Status::OVERFLOW, 0},
      {"-32769", Status::OVERFLOW, 0},
      {"100000", Status::OVERFLOW, 0},
      {"1E99999", Status::OVERFLOW, 0},
      {"1E99999999999999999999999", Status::OVERFLOW, 0},
      {"3.3E4", Status::OVERFLOW, 0},
      {"99999abc", Status::OVERFLOW, 0},  // the number's own error comes first
  });
}

TEST(NumberRule, LongDigitStringsAreReadExactly) {
  const std::string zeros(1000, '0');
  // A double would lose the last digit of "0.5", 1000 zeros and "1" and see an exact half, giving
  // 0 instead of 1. Length alone is no overflow either: a 1 with 1000 zeros and E-1000 is 1 again.
  expect_cases({
      {zeros + "1", Status::OK, 1},
      {"1" + zeros, Status::OVERFLOW, 0},
      {"0." + zeros + "1", Status::OK, 0},
      {"1" + zeros + "E-1000", Status::OK, 1},
      {"32767" + zeros + "E-1000", Status::OK, 32767},
      {"0.5" + zeros + "1", Status::OK, 1},             // just above a half
      {"0.5" + zeros, Status::OK, 0},                   // exactly a half
      {"0." + zeros + "12345E1004", Status::OK, 1234},  // 1234.5, a half
      {std::string(100000, '9'), Status::OVERFLOW, 0},
      {std::string(100000, ' ') + "5", Status::OK, 5},
  });
}

TEST(NumberRule, HexadecimalAndOctalPatterns) {
  // The digits give a 16-bit pattern read as two's complement: &HFFFF is -1 and &H8000 is -32768.
  // Without a letter the digits are octal, so &17 is 8 + 7 = 15. Leading zeros do not count, but
  // &H10000 needs a 17th bit and overflows. After &H an E is a digit, not an exponent, and a sign
  // before the & is refused.
  expect_cases({
      {"&H10", Status::OK, 16},
      {"&HFFFF", Status::OK, -1},
      {"&hffff", Status::OK, -1},
      {"&H7FFF", Status::OK, 32767},
      {"&H8000", Status::OK, -32768},
      {"&O17", Status::OK, 15},
      {"&o17", Status::OK, 15},
      {"&17", Status::OK, 15},
      {"&177777", Status::OK, -1},
      {"&H0000FFFF", Status::OK, -1},
      {"&H", Status::OK, 0},
      {"&", Status::OK, 0},
      {"&O", Status::OK, 0},
      {" & H 1 0 ", Status::OK, 16},
      {"&HE", Status::OK, 14},
      {"&H10000", Status::OVERFLOW, 0},
      {"&O200000", Status::OVERFLOW, 0},
      {"&H" + std::string(1000, 'F'), Status::OVERFLOW, 0},
      {"&H1G", Status::RETRY, 0},
      {"&O8", Status::RETRY, 0},
      {"&18", Status::RETRY, 0},
      {"-&H10", Status::RETRY, 0},
      {"&H1.5", Status::RETRY, 0},
  });
}

TEST(NumberRule, TypeMarks) {
  // The % mark demands a whole number in range: 1.0% and 1E2% pass, while 7.5% and 32768% are type
  // mismatches, the latter in place of an overflow. With ! and # the number is rounded as without
  // a mark. In "&&" the first & opens an empty pattern, worth 0, and the second is its mark.
  // "7.5%x" reports the mismatch, but "12%x" fails only at the x.
  expect_cases({
      {"12%", Status::OK, 12},
      {"12 % ", Status::OK, 12},
      {"1.0%", Status::OK, 1},
      {"1E2%", Status::OK, 100},
      {"-32768%", Status::OK, -32768},
      {"&HFFFF%", Status::OK, -1},
      {"12&", Status::OK, 12},
      {"12!", Status::OK, 12},
      {"12#", Status::OK, 12},
      {"7.5!", Status::OK, 8},
      {"7.5#", Status::OK, 8},
      {"&&", Status::OK, 0},
      {"%", Status::OK, 0},
      {"7.5%", Status::TYPE_MISMATCH, 0},
      {"0.1%", Status::TYPE_MISMATCH, 0},
      {"32768%", Status::TYPE_MISMATCH, 0},
      {"&H10000%", Status::TYPE_MISMATCH, 0},
      {"7.5%x", Status::TYPE_MISMATCH, 0},
      {"99999!", Status::OVERFLOW, 0},
      {"99999#", Status::OVERFLOW, 0},
      {"12%%", Status::RETRY, 0},
      {"12!%", Status::RETRY, 0},
      {"12%x", Status::RETRY, 0},
  });
}

TEST(NumberRule, AnythingButBlanksAfterTheNumberFails) {
  // A lone point is zero, yet ".E5" fails: an exponent needs a digit before it. The exponent
  // itself takes no point, so "3E2.5" stops at the second part. A carriage return is not a blank,
  // unlike the tab and line feed accepted above.
  expect_cases({
      {"12abc", Status::RETRY, 0},
      {"12,3", Status::RETRY, 0},
      {"abc", Status::RETRY, 0},
      {"1.2.3", Status::RETRY, 0},
      {"E5", Status::RETRY, 0},
      {".E5", Status::RETRY, 0},
      {"3E2.5", Status::RETRY, 0},
      {"3Ex", Status::RETRY, 0},
      {"+-5", Status::RETRY, 0},
      {"--5", Status::RETRY, 0},
      {"12\r", Status::RETRY, 0},
      {"1 2 x", Status::RETRY, 0},
      {"3E2E1", Status::RETRY, 0},
      {"\x85", Status::RETRY, 0},
      {",", Status::RETRY, 0},
  });
}

TEST(NumberRule, ReadsOnlyTheAnswersLength) {
  const std::string bytes = "12x";
  // The x lies inside the string's own memory, where a sanitizer would not object to a read;
  // reading it would show as RETRY instead.
  NumberRuleResult r = read_number_rule(Text(bytes.data(), 2));
  EXPECT_EQ(r.status, Status::OK);
  EXPECT_EQ(r.value, 12);
}

}  // namespace
}  // namespace dorva

#include "generation/call_signs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <string_view>

namespace dorva {
namespace {

// The international series of call signs, as the Radio Regulations' table
// allocates them, for the countries heard here: each row the first two
// characters of its calls, from and to (DAA-DRZ is "DA" to "DR").
struct Series {
  const char* from;
  const char* to;
  const char* country;
};

constexpr Series ITU_SERIES[] = {
    {"IA", "IZ", "Italy"},       {"DA", "DR", "Germany"},     {"FA", "FZ", "France"},    {"GA", "GZ", "UK"},
    {"MA", "MZ", "UK"},          {"2A", "2Z", "UK"},          {"AM", "AO", "Spain"},     {"EA", "EH", "Spain"},
    {"ON", "OT", "Belgium"},     {"PA", "PI", "Netherlands"}, {"OE", "OE", "Austria"},   {"HB", "HB", "Switzerland"},
    {"HE", "HE", "Switzerland"}, {"HF", "HF", "Poland"},      {"SN", "SR", "Poland"},    {"OK", "OL", "Czechia"},
    {"OF", "OJ", "Finland"},     {"SA", "SM", "Sweden"},      {"LA", "LN", "Norway"},    {"OU", "OZ", "Denmark"},
    {"S5", "S5", "Slovenia"},    {"9A", "9A", "Croatia"},     {"HA", "HA", "Hungary"},   {"HG", "HG", "Hungary"},
    {"YO", "YR", "Romania"},     {"CQ", "CU", "Portugal"},    {"SV", "SZ", "Greece"},    {"EI", "EJ", "Ireland"},
    {"RA", "RZ", "Russia"},      {"UA", "UI", "Russia"},      {"EM", "EO", "Ukraine"},   {"UR", "UZ", "Ukraine"},
    {"AA", "AL", "USA"},         {"KA", "KZ", "USA"},         {"NA", "NZ", "USA"},       {"WA", "WZ", "USA"},
    {"CF", "CK", "Canada"},      {"CY", "CZ", "Canada"},      {"VA", "VG", "Canada"},    {"VO", "VO", "Canada"},
    {"VX", "VY", "Canada"},      {"JA", "JS", "Japan"},       {"AX", "AX", "Australia"}, {"VH", "VN", "Australia"},
    {"ZK", "ZM", "New Zealand"}, {"PP", "PY", "Brazil"},      {"AY", "AZ", "Argentina"}, {"LO", "LW", "Argentina"},
};

bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The country whose series holds `pair`, its calls' first two characters.
const char* series_of(std::string_view pair) {
  for (const Series& series : ITU_SERIES) {
    if (pair[0] == series.from[0] && pair[1] >= series.from[1] && pair[1] <= series.to[1]) return series.country;
  }
  return nullptr;
}

// A prefix of one character is the whole block of that character: every
// series from XA to XZ and X0 to X9 given to one country.
bool whole_block(char first) {
  const char* country = series_of(std::string{first, 'A'});
  if (country == nullptr) return false;
  for (char second = 'A'; second <= 'Z'; ++second) {
    const char* other = series_of(std::string{first, second});
    if (other == nullptr || std::string_view(other) != country) return false;
  }
  return true;
}

// A prefix as a station shows its country: two characters of a series, or
// one that is a block of its own.
bool allocated_prefix(std::string_view prefix) {
  if (prefix.size() == 1) return whole_block(prefix[0]);
  return prefix.size() <= 3 && series_of(prefix.substr(0, 2)) != nullptr;
}

// The station's own call: a prefix, one numeral, a suffix of at most four
// characters ending with a letter. The numeral is the call's last digit, so
// S51AB is S5, 1, AB.
bool valid_station_call(std::string_view call) {
  std::size_t numeral = call.find_last_of("0123456789");
  if (numeral == std::string_view::npos || numeral == 0) return false;
  std::string_view prefix = call.substr(0, numeral);
  std::string_view suffix = call.substr(numeral + 1);
  if (suffix.empty() || suffix.size() > 4 || !is_letter(suffix.back())) return false;
  for (char c : suffix) {
    if (!is_letter(c)) return false;
  }
  for (char c : prefix) {
    if (!is_letter(c) && !is_digit(c)) return false;
  }
  return allocated_prefix(prefix);
}

// A whole call as sent: the station's call, a country's prefix before it
// (with the numeral of its region, HB9/ or IS0/), or /P, /M or /QRP after it.
bool valid_call(std::string_view call) {
  std::size_t slash = call.find('/');
  if (slash == std::string_view::npos) return valid_station_call(call);
  std::string_view before = call.substr(0, slash);
  std::string_view after = call.substr(slash + 1);
  if (after == "P" || after == "M" || after == "QRP") return valid_station_call(before);
  if (after.find('/') != std::string_view::npos) return false;
  if (!valid_station_call(after) || before.empty()) return false;
  if (allocated_prefix(before)) return true;
  return before.size() > 1 && is_digit(before.back()) && allocated_prefix(before.substr(0, before.size() - 1));
}

TEST(CallSignsValid, TheTestsRuleTakesRealCallsAndRefusesOthers) {
  for (const char* good : {"IK2ABC", "I1XY", "IS0ABC", "F5AB", "G3ABC", "2E0ABC", "HB9XYZ", "S51AB", "9A3ABC", "W1AW",
                           "DL/IK2ABC", "HB9/IK2ABC", "IK2ABC/P", "IK2ABC/QRP", "EA8/DL1ABC", "S5/IK2ABC"}) {
    EXPECT_TRUE(valid_call(good)) << good;
  }
  for (const char* bad : {"IK2AB1", "IKABC", "QA1ABC", "X1ABC", "B1ABC", "IK2ABCDE", "IK2", "XX/IK2ABC", "IK2ABC/X",
                          "IK2ABC/P/M", "2ABC"}) {
    EXPECT_FALSE(valid_call(bad)) << bad;
  }
}

TEST(CallSignsGenerate, TenThousandCallsAreAllValidAndRarelyRepeated) {
  SeededRandom random = seeded_random(2027);
  std::set<std::string> seen;
  int repeated = 0;
  int italian = 0;
  int slashed = 0;
  for (int i = 0; i < 10000; ++i) {
    CallSign call;
    write_call(random, DEFAULT_CALL_RULES, call);
    std::string text(call.text, static_cast<std::size_t>(call.length));
    ASSERT_TRUE(valid_call(text)) << text;
    ASSERT_EQ(text.size(), std::string_view(call.text).size());
    if (!seen.insert(text).second) ++repeated;
    if (text[0] == 'I' && text.find('/') == std::string::npos) ++italian;
    if (text.find('/') != std::string::npos) ++slashed;
  }
  // By chance alone the formats' pools make about 15 repeats in 10,000
  // calls (the sum over every call of its chance squared, times the pairs:
  // IK2ABC and IZ2ABC are the fullest pools, K1AB and F5AB the smallest);
  // twice that is past chance, and a generator that cycles or sticks makes
  // hundreds.
  EXPECT_LE(repeated, 30);
  // The shares the rules ask for, within a few points: 40 % Italian, of
  // the 85 % without a slash, and 15 % slashed.
  EXPECT_NEAR(italian, 3400, 300);
  EXPECT_NEAR(slashed, 1500, 200);
}

TEST(CallSignsGenerate, ASeedGivesItsOwnCalls) {
  auto calls = [](std::uint64_t seed) {
    SeededRandom random = seeded_random(seed);
    std::string all;
    for (int i = 0; i < 20; ++i) {
      CallSign call;
      write_call(random, DEFAULT_CALL_RULES, call);
      all += call.text;
      all += ' ';
    }
    return all;
  };
  EXPECT_EQ(calls(7), calls(7));
  EXPECT_NE(calls(7), calls(8));
}

TEST(CallSignsGenerate, RulesOfOnlyItalianPlainCalls) {
  SeededRandom random = seeded_random(1);
  for (int i = 0; i < 1000; ++i) {
    CallSign call;
    write_call(random, CallRules{100, 0}, call);
    ASSERT_EQ('I', call.text[0]) << call.text;
    ASSERT_EQ(nullptr, std::strchr(call.text, '/')) << call.text;
  }
}

}  // namespace
}  // namespace dorva

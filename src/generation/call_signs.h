// Callsigns as they are heard on the air: a prefix of a country's series, a
// numeral, a suffix of one to three letters, now and then with a portable
// or mobile part or the prefix of the country the station works from. A
// share of them are Italy's, with its numerals as they are used (IN3, IS0,
// IT9, ...). The calls come from a seeded random source of their own, so a
// seed gives the same calls on every system.
#pragma once

#include <cstdint>

namespace dorva {

// A small integer generator (splitmix64): its whole state is one number.
struct CallRandom {
  std::uint64_t state;
};

CallRandom call_random(std::uint64_t seed);
std::uint64_t call_random_next(CallRandom& random);
// A number from 0 to bound - 1; bound from 1.
std::uint32_t call_random_below(CallRandom& random, std::uint32_t bound);

struct CallRules {
  int italian_percent;  // calls from Italy's prefixes, 0 to 100
  int slashed_percent;  // calls with a part after or before a slash, 0 to 100
};

inline constexpr CallRules DEFAULT_CALL_RULES{40, 15};

// "HB9/IK2ABC" and "IK2ABC/QRP" are the longest the rules make.
inline constexpr int MAX_CALL_BYTES = 16;

struct CallSign {
  char text[MAX_CALL_BYTES];  // capitals, digits and '/', NUL ended
  int length;
};

void write_call(CallRandom& random, const CallRules& rules, CallSign& out);

}  // namespace dorva

// Callsigns as they are heard on the air: a prefix of a country's series, a
// numeral, a suffix of one to three letters, now and then with a portable
// or mobile part or the prefix of the country the station works from. A
// share of them are Italy's, with its numerals as they are used (IN3, IS0,
// IT9, ...). The calls come from the seeded generator, so a seed gives the
// same calls on every system.
#pragma once

#include "services/seeded_random.h"

namespace dorva {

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

void write_call(SeededRandom& random, const CallRules& rules, CallSign& out);

}  // namespace dorva

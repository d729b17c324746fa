// The callsign drill's rules: the speed that follows a right or a wrong
// copy, a copy's errors against the call sent, and the points a call earns.
#pragma once

#include <string_view>

namespace dorva {

inline constexpr unsigned DRILL_SLOWEST_WPM = 5;
inline constexpr unsigned DRILL_FASTEST_WPM = 60;
inline constexpr unsigned DRILL_WPM_STEP = 2;

// Up a step after a right copy, down a step after a wrong one, within the
// speeds dorva sends.
unsigned next_drill_wpm(unsigned wpm, bool right);

// A copy against its call, letter case and blanks aside: the fewest
// characters wrong, missed and extra that turn the call into the copy.
struct CallErrors {
  int wrong;
  int missed;
  int extra;
  int errors() const { return wrong + missed + extra; }
};

CallErrors compare_call(std::string_view sent, std::string_view copied);

// A call's points: its speed times its characters less twice its errors,
// never below nothing. A right call of 6 characters at 20 wpm earns 120;
// one error in it, 80.
int call_points(unsigned wpm, int length, int errors);

// A drill's totals, one call added at a time.
struct DrillTotals {
  int calls;
  int right;
  int characters;  // of the calls sent
  int wrong, missed, extra;
  long long score;
  unsigned last_wpm;  // the speed of the last call sent
  unsigned top_wpm;   // the fastest call sent
};

void drill_start(DrillTotals& totals);
// Adds a call sent at `wpm` and its copy; returns its errors.
CallErrors add_drill_call(DrillTotals& totals, unsigned wpm, std::string_view sent, std::string_view copied);

}  // namespace dorva

// A drill of single characters: one is drawn from the set and sent, the
// learner presses its key, and the time from the end of its sound as heard
// to the key is kept. A right key brings the next character at once; a
// wrong one has the same character sent again until its key comes. The
// times come in from the caller's clock, so that the same readings give the
// same results on every system.
#pragma once

#include <cstdint>

#include "marking/course_draw.h"
#include "marking/course_order.h"

namespace dorva {

inline constexpr int MAX_DRILL_COUNT = 1000;
inline constexpr int DEFAULT_DRILL_COUNT = 50;
inline constexpr int MAX_RESPONSE_MS = 99999;  // a longer wait is kept as this

// One character's part of the drill.
struct DrillSign {
  char32_t sign;
  int sent;   // times answered right (a sending again after a wrong key not counted apart)
  int wrong;  // wrong keys pressed for it
};

// The time of a right key at a character's first hearing.
struct DrillTime {
  int sign;  // its index in `signs`
  int ms;
};

enum class DrillKey { RIGHT, WRONG };

struct DrillSession {
  DrillSign signs[MAX_ORDER_SIGNS];
  int sign_count;
  int count;  // characters to answer right
  int done;   // answered right so far
  int current;
  bool again;              // the current character is sent again after a wrong key
  std::int64_t heard_end;  // when the current character's sound ended for the ear, ms
  std::int64_t started;    // the first character's heard end, ms
  std::int64_t last_key;   // the last key's time, ms
  DrillTime times[MAX_DRILL_COUNT];
  int time_count;
  SeededRandom random;
};

// Starts a drill of `count` characters (1 to MAX_DRILL_COUNT) drawn from the
// `sign_count` characters of `signs` (1 to MAX_ORDER_SIGNS, no two alike).
void drill_start(DrillSession& session, const char32_t* signs, int sign_count, int count, std::uint64_t seed);

// The character to send next: the one a wrong key asked for again, else a
// new draw (never the one just answered, when there is another).
char32_t drill_next(DrillSession& session);

// When the end of a character is heard, in ms of the clock: read at
// `clock_ms` once its last samples were handed over, with the device still
// holding `queued` samples, the last `after_end` of them the silence written
// after it so that the device plays it out.
std::int64_t heard_end_ms(std::int64_t clock_ms, long queued, long after_end, unsigned sample_rate);

// The character drill_next gave has been sent; its end is heard at `heard_end`.
void drill_sent(DrillSession& session, std::int64_t heard_end);

// A key pressed at `key_ms` for the character sounding. A key before the
// end was heard counts 0 ms.
DrillKey drill_key(DrillSession& session, char32_t key, std::int64_t key_ms);

inline bool drill_finished(const DrillSession& session) { return session.done >= session.count; }

// The median of a character's times, in ms; -1 when it has none. `ms` is
// reordered.
int median_ms(int* ms, int count);

}  // namespace dorva

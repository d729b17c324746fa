/*
 * Runs a drill as a small state machine on DrillSession, without a clock of its own. After
 * drill_start the calls repeat as drill_next, drill_sent, drill_key: the first picks `current`,
 * the second sets the moment waits are measured from, the third judges the key. The `again` flag
 * links them, holding the character after a wrong key and keeping its later answer untimed.
 */
#include "marking/drill_session.h"

#include <algorithm>

namespace dorva {

void drill_start(DrillSession& session, const char32_t* signs, int sign_count, int count, std::uint64_t seed) {
  session.sign_count = std::clamp(sign_count, 0, MAX_ORDER_SIGNS);
  for (int i = 0; i < session.sign_count; ++i) session.signs[i] = DrillSign{signs[i], 0, 0};
  session.count = std::clamp(count, 1, MAX_DRILL_COUNT);
  session.done = 0;
  // No character yet: drill_next must choose one before drill_key may index `signs` with it.
  session.current = -1;
  session.again = false;
  session.heard_end = session.started = session.last_key = 0;
  session.time_count = 0;
  session.random = seeded_random(seed);
}

char32_t drill_next(DrillSession& session) {
  if (session.sign_count == 0) return 0;
  if (!session.again) {
    int last = session.current;
    // With 5 characters and the last at 2, the draw is from 0 to 3; 2 and 3 then move up to 3 and
    // 4, leaving the others equally likely.
    int span = session.sign_count > 1 && last >= 0 ? session.sign_count - 1 : session.sign_count;
    int drawn = static_cast<int>(draw_below(session.random, static_cast<std::uint32_t>(span)));
    // Past the last one, so that the same character never comes twice running.
    if (span < session.sign_count && drawn >= last) ++drawn;
    session.current = drawn;
  }
  return session.signs[session.current].sign;
}

std::int64_t heard_end_ms(std::int64_t clock_ms, long queued, long after_end, unsigned sample_rate) {
  if (sample_rate == 0) return clock_ms;
  // What is still queued ahead of the end plays before it; the silence
  // after it does not. Negative: the end had been heard already.
  long long ahead = static_cast<long long>(queued) - after_end;
  // 4800 samples queued with 960 of silence leave 3840 ahead, at 48000 a second 80 ms after the
  // clock's reading.
  return clock_ms + ahead * 1000 / static_cast<long long>(sample_rate);
}

void drill_sent(DrillSession& session, std::int64_t heard_end) {
  // Sending the first character again after a wrong key must not move the drill's start.
  if (session.done == 0 && !session.again) session.started = heard_end;
  session.heard_end = heard_end;
}

DrillKey drill_key(DrillSession& session, char32_t key, std::int64_t key_ms) {
  session.last_key = key_ms;
  DrillSign& sign = session.signs[session.current];
  if (key != sign.sign) {
    ++sign.wrong;
    session.again = true;
    return DrillKey::WRONG;
  }
  if (!session.again && session.time_count < MAX_DRILL_COUNT) {
    std::int64_t waited = std::clamp<std::int64_t>(key_ms - session.heard_end, 0, MAX_RESPONSE_MS);
    session.times[session.time_count++] = DrillTime{session.current, static_cast<int>(waited)};
  }
  session.again = false;
  ++sign.sent;
  ++session.done;
  return DrillKey::RIGHT;
}

int median_ms(int* ms, int count) {
  if (count <= 0) return -1;
  std::sort(ms, ms + count);
  // An even count takes the mean of the middle two, rounded down: 400 and 501 give 450.
  return count % 2 == 1 ? ms[count / 2] : (ms[count / 2 - 1] + ms[count / 2]) / 2;
}

}  // namespace dorva

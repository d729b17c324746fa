/*
 * Draws a lesson's groups from a seeded generator, one place at a time: draw_one picks by weight,
 * and a further draw may put a character confused with that one in the next place. Each draw moves
 * the generator on, so adding, dropping or reordering one changes the lesson that a seed gives.
 */
#include "marking/course_draw.h"

namespace dorva {

namespace {

bool chance(SeededRandom& random, int percent) { return static_cast<int>(draw_below(random, 100)) < percent; }

// In hundredths, so that a share of errors weighs without floating point.
std::uint32_t sign_weight(const DrawSign& sign, const DrawRules& rules) {
  // A sign with 3 errors in 4 weighs 100 + 100 * 8 * 3 / 4 = 700 under the default rules, and 2800
  // if also unheard for three days. Errors above the number sent are taken as that number.
  std::uint32_t weight = 100;
  if (sign.recent.sent > 0 && sign.recent.errors > 0) {
    int errors = sign.recent.errors < sign.recent.sent ? sign.recent.errors : sign.recent.sent;
    weight += static_cast<std::uint32_t>(100LL * rules.error_weight * errors / sign.recent.sent);
  }
  if (rules.away_days > 0 && sign.days_unheard >= rules.away_days) {
    weight *= static_cast<std::uint32_t>(rules.away_weight);
  }
  return weight;
}

int sign_index(const DrawInput& input, char32_t sign) {
  for (int i = 0; i < input.sign_count; ++i) {
    if (input.signs[i].sign == sign) return i;
  }
  return -1;
}

// One of the characters the learner confuses with `input.signs[of]`, either
// way round and as often as confused; -1 when there is none in the set.
int draw_partner(const DrawInput& input, int of, SeededRandom& random) {
  char32_t sign = input.signs[of].sign;
  long long total = 0;
  for (int i = 0; i < input.pair_count; ++i) {
    const DrawPair& pair = input.pairs[i];
    char32_t other = pair.sent == sign ? pair.taken_for : pair.taken_for == sign ? pair.sent : 0;
    if (other != 0 && other != sign && pair.count > 0 && sign_index(input, other) >= 0) total += pair.count;
  }
  if (total == 0) return -1;
  long long pick = draw_below(random, static_cast<std::uint32_t>(total < 0xFFFFFFFF ? total : 0xFFFFFFFF));
  // This walk must skip the same pairs as the one that summed total, or pick would no longer fall
  // in proportion to the counts.
  for (int i = 0; i < input.pair_count; ++i) {
    const DrawPair& pair = input.pairs[i];
    char32_t other = pair.sent == sign ? pair.taken_for : pair.taken_for == sign ? pair.sent : 0;
    if (other == 0 || other == sign || pair.count <= 0) continue;
    int index = sign_index(input, other);
    if (index < 0) continue;
    if (pick < pair.count) return index;
    pick -= pair.count;
  }
  return -1;
}

int draw_one(const DrawInput& input, const DrawRules& rules, SeededRandom& random) {
  std::uint64_t total = 0;
  for (int i = 0; i < input.sign_count; ++i) {
    if (i != input.newest) total += sign_weight(input.signs[i], rules);
  }
  // With no other weight to draw from, the newest sign is returned before the modulo, which would
  // divide by zero.
  if (input.newest >= 0 && (total == 0 || chance(random, rules.newest_percent))) return input.newest;
  std::uint64_t pick = random_next(random) % total;
  for (int i = 0; i < input.sign_count; ++i) {
    if (i == input.newest) continue;
    std::uint32_t weight = sign_weight(input.signs[i], rules);
    // With weights of 100 and 700, picks 0 to 99 take the first sign and 100 to 799 the second.
    if (pick < weight) return i;
    pick -= weight;
  }
  return input.sign_count - 1;
}

}  // namespace

std::uint32_t draw_below(SeededRandom& random, std::uint32_t span) {
  return static_cast<std::uint32_t>(random_next(random) % span);
}

void draw_lesson(const DrawInput& input, const DrawRules& rules, SeededRandom& random, int groups, TextOut& out) {
  if (input.sign_count <= 0 || rules.group_size <= 0) return;
  for (int group = 0; group < groups && !out.full; ++group) {
    if (group > 0) put_char(out, ' ');
    int partner = -1;
    for (int at = 0; at < rules.group_size; ++at) {
      int index = partner >= 0 ? partner : draw_one(input, rules, random);
      // A partner placed beside its character brings no partner of its own,
      // so that a pair does not run on through the group.
      bool placed_as_partner = partner >= 0;
      partner = -1;
      put_sign(out, input.signs[index].sign);
      // The last place asks for no partner, so a pair stays within its group; a -1 from
      // draw_partner leaves the next place to draw_one.
      if (!placed_as_partner && at + 1 < rules.group_size && chance(random, rules.pair_percent)) {
        partner = draw_partner(input, index, random);
      }
    }
  }
}

}  // namespace dorva

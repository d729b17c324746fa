#include "marking/aligner.h"

namespace dorva {
namespace {

enum Choice : std::uint8_t { PAIR, SKIP_SENT, SKIP_COPIED };

// What the copied sign before the one at hand became, and what the sent sign
// before it became: the walk's state is one of each, COPIED + SENT.
constexpr int COPIED_PAIRED = 0;
constexpr int COPIED_EXTRA = 1;
constexpr int SENT_PAIRED = 0;
constexpr int SENT_MISSED = 2;

// A cost is the errors, then the breaks of copied groups (where one passes
// from signs read as sent ones to extra signs or back), then the breaks of
// sent groups (where one passes from signs copied to missed ones or back).
// Each count stays below the scale of the one before it.
constexpr std::uint64_t COPIED_BREAK = 1u << 12;
constexpr std::uint64_t ERROR = COPIED_BREAK << 12;
static_assert(COPIED_BREAK > MAX_SENT_SIGNS, "the sent breaks must stay below one copied break");
static_assert(ERROR > MAX_COPIED_SIGNS * COPIED_BREAK + COPIED_BREAK, "the breaks must stay below one error");

// Each cell holds the choice for every state, two bits apiece.
std::uint8_t choice_of(std::uint8_t cell, int state) { return (cell >> (2 * state)) & 3; }

}  // namespace

void align_copy(const Signs& sent, const Signs& copied, AlignWork& work, Alignment& out) {
  const int n = sent.count;
  const int m = copied.count;
  const int width = m + 1;
  // cost[i % 2][state][j]: the least cost of sent[i, n) against copied[j, m)
  // in that state of the signs before i and j, filled from the ends so that
  // the walk below can go forwards. copied_joined(j): copied[j] is in the
  // group of copied[j - 1], so that a change of kind between the two breaks
  // that group; sent_joined(i) the same for the sent signs.
  auto copied_joined = [&copied](int j) { return j > 0 && copied.group[j] == copied.group[j - 1]; };
  auto sent_joined = [&sent](int i) { return i > 0 && sent.group[i] == sent.group[i - 1]; };
  auto& below = work.cost[n % 2];
  // With the sent signs all used, the copied ones left are extra: one break
  // at most, where a paired sign came before them in their group.
  for (int state = 0; state < 4; ++state) below[state][m] = 0;
  for (int j = m - 1; j >= 0; --j) {
    for (int state = 0; state < 4; ++state) {
      int sent_kind = state & SENT_MISSED;
      bool breaks = copied_joined(j) && (state & COPIED_EXTRA) == COPIED_PAIRED;
      below[state][j] = below[COPIED_EXTRA + sent_kind][j + 1] + ERROR + (breaks ? COPIED_BREAK : 0);
    }
    work.choice[n * width + j] = SKIP_COPIED * 0x55;
  }
  for (int i = n - 1; i >= 0; --i) {
    auto& row = work.cost[i % 2];
    const auto& next = work.cost[(i + 1) % 2];
    bool sent_in_group = sent_joined(i);
    for (int state = 0; state < 4; ++state) {
      int copied_kind = state & COPIED_EXTRA;
      bool breaks = sent_in_group && (state & SENT_MISSED) == SENT_PAIRED;
      row[state][m] = next[copied_kind + SENT_MISSED][m] + ERROR + (breaks ? 1 : 0);
    }
    work.choice[i * width + m] = SKIP_SENT * 0x55;
    for (int j = m - 1; j >= 0; --j) {
      // A copied NOT_RECEIVED is a miss, unless the sent text holds that very
      // sign: no mode writes it, but a text given to check may, and a copy
      // that is the text itself has no error.
      bool same = sent.sign[i] == copied.sign[j];
      bool joined = copied_joined(j);
      std::uint8_t cell = 0;
      for (int state = 0; state < 4; ++state) {
        int copied_kind = state & COPIED_EXTRA;
        int sent_kind = state & SENT_MISSED;
        std::uint64_t pair_breaks = (joined && copied_kind == COPIED_EXTRA ? COPIED_BREAK : 0) +
                                    (sent_in_group && sent_kind == SENT_MISSED ? 1 : 0);
        std::uint64_t pair = next[COPIED_PAIRED + SENT_PAIRED][j + 1] + (same ? 0 : ERROR) + pair_breaks;
        std::uint64_t skip_sent =
            next[copied_kind + SENT_MISSED][j] + ERROR + (sent_in_group && sent_kind == SENT_PAIRED ? 1 : 0);
        std::uint64_t skip_copied =
            row[COPIED_EXTRA + sent_kind][j + 1] + ERROR + (joined && copied_kind == COPIED_PAIRED ? COPIED_BREAK : 0);
        std::uint8_t choice = PAIR;
        std::uint64_t best = pair;
        if (skip_sent < best) {
          best = skip_sent;
          choice = SKIP_SENT;
        }
        if (skip_copied < best) {
          best = skip_copied;
          choice = SKIP_COPIED;
        }
        row[state][j] = best;
        cell = static_cast<std::uint8_t>(cell | choice << (2 * state));
      }
      work.choice[i * width + j] = cell;
    }
  }
  out.count = 0;
  out.errors = 0;
  int i = 0;
  int j = 0;
  int state = COPIED_PAIRED + SENT_PAIRED;
  while (i < n || j < m) {
    std::uint8_t choice = choice_of(work.choice[i * width + j], state);
    Step step;
    std::int16_t s = -1;
    std::int16_t c = -1;
    if (choice == PAIR) {
      s = static_cast<std::int16_t>(i++);
      c = static_cast<std::int16_t>(j++);
      step = sent.sign[s] == copied.sign[c]   ? Step::match
             : copied.sign[c] == NOT_RECEIVED ? Step::not_received
                                              : Step::wrong;
      state = COPIED_PAIRED + SENT_PAIRED;
    } else if (choice == SKIP_SENT) {
      s = static_cast<std::int16_t>(i++);
      step = Step::missed;
      state = (state & COPIED_EXTRA) + SENT_MISSED;
    } else {
      c = static_cast<std::int16_t>(j++);
      step = Step::extra;
      state = COPIED_EXTRA + (state & SENT_MISSED);
    }
    out.step[out.count] = step;
    out.sent[out.count] = s;
    out.copied[out.count] = c;
    ++out.count;
    if (step != Step::match) ++out.errors;
  }
}

}  // namespace dorva

#include "marking/aligner.h"

namespace dorva {
namespace {

enum Choice : std::uint8_t { PAIR, SKIP_SENT, SKIP_COPIED };

// What the copied sign before the one at hand became: the walk's state.
enum Before : int { BEFORE_PAIRED = 0, BEFORE_EXTRA = 1 };

// A cost is the errors, then the breaks: the places where a copied group
// passes from signs read as sent ones to extra signs or back. The breaks
// are fewer than BREAK_SCALE, so they count only between equal errors.
constexpr std::uint32_t BREAK_SCALE = 1u << 12;
static_assert(BREAK_SCALE > MAX_COPIED_SIGNS, "the breaks must stay below one error");
static_assert((MAX_STEPS + 1ull) * BREAK_SCALE < 1ull << 32, "a cost fits 32 bits");

// Each cell holds the choice for either state, two bits apiece.
std::uint8_t choice_of(std::uint8_t cell, int before) { return (cell >> (2 * before)) & 3; }

}  // namespace

void align_copy(const Signs& sent, const Signs& copied, AlignWork& work, Alignment& out) {
  const int n = sent.count;
  const int m = copied.count;
  const int width = m + 1;
  // cost[i % 2][b][j]: the least cost of sent[i, n) against copied[j, m)
  // when the copied sign before j was paired (b 0) or extra (b 1), filled
  // from the ends so that the walk below can go forwards. same_group(j):
  // copied[j] is in the group of copied[j - 1], so that a change of kind
  // between the two breaks that group.
  auto same_group = [&copied](int j) { return j > 0 && copied.group[j] == copied.group[j - 1]; };
  auto& below = work.cost[n % 2];
  // With the sent signs all used, the copied ones left are extra: one break
  // at most, where a paired sign came before them in their group.
  below[BEFORE_PAIRED][m] = below[BEFORE_EXTRA][m] = 0;
  for (int j = m - 1; j >= 0; --j) {
    for (int b = 0; b < 2; ++b) {
      std::uint32_t extra_break = same_group(j) && b == BEFORE_PAIRED ? 1 : 0;
      below[b][j] = below[BEFORE_EXTRA][j + 1] + BREAK_SCALE + extra_break;
    }
    work.choice[n * width + j] = SKIP_COPIED | SKIP_COPIED << 2;
  }
  for (int i = n - 1; i >= 0; --i) {
    auto& row = work.cost[i % 2];
    const auto& next = work.cost[(i + 1) % 2];
    for (int b = 0; b < 2; ++b) row[b][m] = next[b][m] + BREAK_SCALE;
    work.choice[i * width + m] = SKIP_SENT | SKIP_SENT << 2;
    for (int j = m - 1; j >= 0; --j) {
      // A copied NOT_RECEIVED is a miss, unless the sent text holds that very
      // sign: no mode writes it, but a text given to check may, and a copy
      // that is the text itself has no error.
      bool same = sent.sign[i] == copied.sign[j];
      bool joined = same_group(j);
      std::uint8_t cell = 0;
      for (int b = 0; b < 2; ++b) {
        std::uint32_t pair_break = joined && b == BEFORE_EXTRA ? 1 : 0;
        std::uint32_t extra_break = joined && b == BEFORE_PAIRED ? 1 : 0;
        std::uint32_t pair = next[BEFORE_PAIRED][j + 1] + (same ? 0 : BREAK_SCALE) + pair_break;
        std::uint32_t skip_sent = next[b][j] + BREAK_SCALE;
        std::uint32_t skip_copied = row[BEFORE_EXTRA][j + 1] + BREAK_SCALE + extra_break;
        std::uint8_t choice = PAIR;
        std::uint32_t best = pair;
        if (skip_sent < best) {
          best = skip_sent;
          choice = SKIP_SENT;
        }
        if (skip_copied < best) {
          best = skip_copied;
          choice = SKIP_COPIED;
        }
        row[b][j] = best;
        cell = static_cast<std::uint8_t>(cell | choice << (2 * b));
      }
      work.choice[i * width + j] = cell;
    }
  }
  out.count = 0;
  out.errors = 0;
  int i = 0;
  int j = 0;
  int before = BEFORE_PAIRED;
  while (i < n || j < m) {
    std::uint8_t choice = choice_of(work.choice[i * width + j], before);
    Step step;
    std::int16_t s = -1;
    std::int16_t c = -1;
    if (choice == PAIR) {
      s = static_cast<std::int16_t>(i++);
      c = static_cast<std::int16_t>(j++);
      step = sent.sign[s] == copied.sign[c]   ? Step::match
             : copied.sign[c] == NOT_RECEIVED ? Step::not_received
                                              : Step::wrong;
      before = BEFORE_PAIRED;
    } else if (choice == SKIP_SENT) {
      s = static_cast<std::int16_t>(i++);
      step = Step::missed;
    } else {
      c = static_cast<std::int16_t>(j++);
      step = Step::extra;
      before = BEFORE_EXTRA;
    }
    out.step[out.count] = step;
    out.sent[out.count] = s;
    out.copied[out.count] = c;
    ++out.count;
    if (step != Step::match) ++out.errors;
  }
}

}  // namespace dorva

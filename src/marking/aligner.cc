#include "marking/aligner.h"

namespace dorva {
namespace {

enum Choice : std::uint8_t { PAIR, SKIP_SENT, SKIP_COPIED };

}  // namespace

void align_copy(const Signs& sent, const Signs& copied, AlignWork& work, Alignment& out) {
  const int n = sent.count;
  const int m = copied.count;
  const int width = m + 1;
  // cost[i % 2][j]: the fewest errors of sent[i, n) against copied[j, m),
  // filled from the ends so that the walk below can go forwards.
  std::uint16_t* below = work.cost[n % 2];
  for (int j = m; j >= 0; --j) {
    below[j] = static_cast<std::uint16_t>(m - j);
    work.choice[n * width + j] = SKIP_COPIED;
  }
  for (int i = n - 1; i >= 0; --i) {
    std::uint16_t* row = work.cost[i % 2];
    const std::uint16_t* next = work.cost[(i + 1) % 2];
    row[m] = static_cast<std::uint16_t>(n - i);
    work.choice[i * width + m] = SKIP_SENT;
    for (int j = m - 1; j >= 0; --j) {
      // A copied NOT_RECEIVED is a miss, unless the sent text holds that very
      // sign: no mode writes it, but a text given to check may, and a copy
      // that is the text itself has no error.
      bool same = sent.sign[i] == copied.sign[j];
      int pair = next[j + 1] + (same ? 0 : 1);
      int skip_sent = next[j] + 1;
      int skip_copied = row[j + 1] + 1;
      std::uint8_t choice = PAIR;
      int best = pair;
      if (skip_sent < best) {
        best = skip_sent;
        choice = SKIP_SENT;
      }
      if (skip_copied < best) {
        best = skip_copied;
        choice = SKIP_COPIED;
      }
      row[j] = static_cast<std::uint16_t>(best);
      work.choice[i * width + j] = choice;
    }
  }
  out.count = 0;
  out.errors = 0;
  int i = 0;
  int j = 0;
  while (i < n || j < m) {
    std::uint8_t choice = work.choice[i * width + j];
    Step step;
    std::int16_t s = -1;
    std::int16_t c = -1;
    if (choice == PAIR) {
      s = static_cast<std::int16_t>(i++);
      c = static_cast<std::int16_t>(j++);
      step = sent.sign[s] == copied.sign[c]   ? Step::match
             : copied.sign[c] == NOT_RECEIVED ? Step::not_received
                                              : Step::wrong;
    } else if (choice == SKIP_SENT) {
      s = static_cast<std::int16_t>(i++);
      step = Step::missed;
    } else {
      c = static_cast<std::int16_t>(j++);
      step = Step::extra;
    }
    out.step[out.count] = step;
    out.sent[out.count] = s;
    out.copied[out.count] = c;
    ++out.count;
    if (step != Step::match) ++out.errors;
  }
}

}  // namespace dorva

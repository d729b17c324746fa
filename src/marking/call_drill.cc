#include "marking/call_drill.h"

#include <algorithm>

#include "generation/call_signs.h"

namespace dorva {
namespace {

// A copy longer than this is cut: no call is as long.
constexpr int LONGEST_COPY = 4 * MAX_CALL_BYTES;

char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The characters that count, in capitals: blanks and tabs left out, and a
// character beyond ASCII (never in a call) one character, whatever its
// UTF-8 length.
int plain_copy(std::string_view text, char (&out)[LONGEST_COPY]) {
  int length = 0;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == ' ' || c == '\t' || (byte & 0xC0) == 0x80 || length == LONGEST_COPY) continue;
    out[length++] = byte >= 0x80 ? '?' : folded(c);
  }
  return length;
}

}  // namespace

unsigned next_drill_wpm(unsigned wpm, bool right) {
  unsigned next = right ? wpm + DRILL_WPM_STEP : (wpm > DRILL_WPM_STEP ? wpm - DRILL_WPM_STEP : 0);
  return std::clamp(next, DRILL_SLOWEST_WPM, DRILL_FASTEST_WPM);
}

CallErrors compare_call(std::string_view sent, std::string_view copied) {
  char a[LONGEST_COPY];
  char b[LONGEST_COPY];
  int rows = plain_copy(sent, a);
  int columns = plain_copy(copied, b);
  // The edit distance, each cell keeping how its errors split.
  CallErrors table[LONGEST_COPY + 1][LONGEST_COPY + 1];
  for (int i = 0; i <= rows; ++i) table[i][0] = CallErrors{0, i, 0};
  for (int j = 0; j <= columns; ++j) table[0][j] = CallErrors{0, 0, j};
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= columns; ++j) {
      CallErrors best = table[i - 1][j - 1];
      if (a[i - 1] != b[j - 1]) ++best.wrong;
      CallErrors missed = table[i - 1][j];
      ++missed.missed;
      CallErrors extra = table[i][j - 1];
      ++extra.extra;
      if (missed.errors() < best.errors()) best = missed;
      if (extra.errors() < best.errors()) best = extra;
      table[i][j] = best;
    }
  }
  return table[rows][columns];
}

int call_points(unsigned wpm, int length, int errors) {
  return static_cast<int>(wpm) * std::max(0, length - 2 * errors);
}

void drill_start(DrillTotals& totals) { totals = DrillTotals{}; }

CallErrors add_drill_call(DrillTotals& totals, unsigned wpm, std::string_view sent, std::string_view copied) {
  CallErrors errors = compare_call(sent, copied);
  ++totals.calls;
  if (errors.errors() == 0) ++totals.right;
  totals.characters += static_cast<int>(sent.size());
  totals.wrong += errors.wrong;
  totals.missed += errors.missed;
  totals.extra += errors.extra;
  totals.score += call_points(wpm, static_cast<int>(sent.size()), errors.errors());
  totals.last_wpm = wpm;
  totals.top_wpm = std::max(totals.top_wpm, wpm);
  return errors;
}

}  // namespace dorva

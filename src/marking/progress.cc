#include "marking/progress.h"

#include <algorithm>

#include "morse/morse_code.h"

namespace dorva {
namespace {

void add_sign(Progress& out, const SignEntry& entry) {
  for (int i = 0; i < out.sign_count; ++i) {
    if (out.signs[i].sign == entry.sign) {
      out.signs[i].sent += entry.sent;
      out.signs[i].errors += entry.errors;
      return;
    }
  }
  // With the table full a new sign is dropped, while the signs already in it go on being summed.
  if (out.sign_count == MAX_PROGRESS_SIGNS) return;
  out.signs[out.sign_count++] = SignTotals{entry.sign, entry.sent, entry.errors};
}

// Copies `text` into `copy`, a name cut as the history shows names; the
// view of the copy.
std::string_view keep(std::string_view text, TextOut copy, int columns) {
  put_shown_name(copy, text, columns);
  return copy.text();
}

// A signed whole number that fills `text`.
bool read_signed(std::string_view text, int& out) {
  bool negative = !text.empty() && text[0] == '-';
  if (!read_count(negative ? text.substr(1) : text, out)) return false;
  if (negative) out = -out;
  return true;
}

void add_mark(Progress& out, const HistoryMark& mark) {
  BandClass kind = band_class(mark.band);
  BandTotals& band = out.bands[static_cast<int>(kind)];
  ++band.marks;
  band.characters += mark.characters;
  band.errors += mark.errors;
  if (kind != BandClass::CLEAN) out.any_band = true;
  if (out.marks == 0) out.first_when = keep(mark.when, TextOut{out.first_when_bytes, sizeof out.first_when_bytes}, 19);
  ++out.marks;
  int slot = (out.recent_first + out.recent_count) % RECENT_MARKS;
  if (out.recent_count == RECENT_MARKS) {
    out.recent_first = (out.recent_first + 1) % RECENT_MARKS;
  } else {
    ++out.recent_count;
  }
  RecentMark& recent = out.recent[slot];
  recent.mark = mark;
  recent.mark.when = keep(mark.when, TextOut{recent.when, sizeof recent.when}, 19);
  recent.mark.file = keep(mark.file, TextOut{recent.file, sizeof recent.file}, 1000);
  recent.mark.signs = {};
  recent.mark.band = {};
  // The rule's name is kept as the table spells it; one a later dorva knows
  // is left out.
  const ExamRule* rule = mark.rule.empty() ? nullptr : find_exam_rule(mark.rule);
  recent.mark.rule = rule != nullptr ? rule->name : std::string_view();
  if (rule != nullptr) {
    ++out.tests_taken[rule_index(*rule)];
    if (mark_passed(mark)) ++out.tests_passed[rule_index(*rule)];
  }
  std::string_view signs = mark.signs;
  SignEntry entry;
  // Older marks counted a sign the sound leaves out as sent; it never was,
  // so it is not ranked (the mark's totals stay as recorded).
  while (next_sign_entry(signs, entry)) {
    if (!morse_left_out(entry.sign)) add_sign(out, entry);
  }
}

void take_line(Progress& out, const PieceLine& line) {
  if (line.text.empty() && !line.too_long) return;
  HistoryMark mark;
  if (!line.too_long && read_history_line(line.text, mark)) {
    if (mark.kind.empty()) {
      add_mark(out, mark);
    } else if (mark.kind == CALL_DRILL_KIND) {
      // A drill has its own line in the picture; its calls are no practice.
      ++out.drills;
      out.last_drill_score = mark.score;
      out.best_drill_score = std::max(out.best_drill_score, mark.score);
    }
    return;
  }
  if (out.damaged < NOTED_DAMAGED_LINES) out.damaged_line[out.damaged] = line.number;
  ++out.damaged;
}

// Weakest first: the higher error rate, then the more often sent.
bool weaker(const SignTotals& a, const SignTotals& b) {
  bool a_ranked = a.sent >= MIN_SENT_TO_JUDGE;
  bool b_ranked = b.sent >= MIN_SENT_TO_JUDGE;
  // Signs sent too rarely go behind all judged ones, which lets read_progress count the judged
  // ones as a front part.
  if (a_ranked != b_ranked) return a_ranked;
  // Compares the rates errors / sent by cross-multiplying, so nothing is rounded: 2 of 10 against
  // 3 of 20 is 40 against 30, and the first is weaker.
  long long left = a.errors * b.sent;
  long long right = b.errors * a.sent;
  if (left != right) return left > right;
  if (a.sent != b.sent) return a.sent > b.sent;
  return a.sign < b.sign;
}

}  // namespace

BandClass band_class(std::string_view band) {
  if (band.empty() || band == "-") return BandClass::CLEAN;
  // "seed:4711,snr:10,band:500,..."
  while (!band.empty()) {
    std::size_t comma = band.find(',');
    std::string_view item = band.substr(0, comma);
    band = comma == std::string_view::npos ? std::string_view() : band.substr(comma + 1);
    int snr = 0;
    if (item.substr(0, 4) != "snr:" || !read_signed(item.substr(4), snr)) continue;
    if (snr >= 20) return BandClass::SNR_20_UP;
    if (snr >= 10) return BandClass::SNR_10_TO_19;
    if (snr >= 0) return BandClass::SNR_0_TO_9;
    return BandClass::SNR_BELOW_0;
  }
  return BandClass::NO_NOISE;
}

void start_progress(Progress& out) {
  out.marks = out.damaged = out.recent_first = out.recent_count = out.sign_count = out.ranked = out.drills = 0;
  out.last_drill_score = out.best_drill_score = 0;
  for (BandTotals& band : out.bands) band = BandTotals{0, 0, 0};
  out.any_band = false;
  out.first_when = {};
  for (int i = 0; i < RULE_COUNT; ++i) out.tests_taken[i] = out.tests_passed[i] = 0;
  line_pieces_start(out.pieces);
}

void add_history_bytes(Progress& out, std::string_view bytes) {
  add_line_pieces(out.pieces, bytes, [&out](const PieceLine& line) { take_line(out, line); });
}

void end_progress(Progress& out) {
  if (line_piece_waits(out.pieces)) take_line(out, end_line_piece(out.pieces));
  std::sort(out.signs, out.signs + out.sign_count, weaker);
  while (out.ranked < out.sign_count && out.signs[out.ranked].sent >= MIN_SENT_TO_JUDGE) ++out.ranked;
}

void read_progress(std::string_view history, Progress& out) {
  start_progress(out);
  add_history_bytes(out, history);
  end_progress(out);
}

const HistoryMark& recent_mark(const Progress& progress, int i) {
  return progress.recent[(progress.recent_first + i) % RECENT_MARKS].mark;
}

void put_learning_set(const Progress& progress, TextOut& out) {
  for (int i = 0, taken = 0; i < progress.ranked && taken < LEARNING_SET_SIZE; ++i) {
    if (progress.signs[i].errors == 0) break;
    // The learning mode draws characters: a prosign is practised in texts.
    if (prosign_name(progress.signs[i].sign) != nullptr) continue;
    put_sign(out, progress.signs[i].sign);
    ++taken;
  }
}

}  // namespace dorva

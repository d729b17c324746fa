/*
 * Replays a course's log, one line for each lesson or turn, into a running state, and writes the
 * lines that it reads. The state is started, fed bytes in pieces, and ended; each line passes
 * through end_line to take_line, which keeps it whole or has it counted as damaged. Later lines
 * build on earlier ones, so their order matters. The writers and take_line share one layout of
 * tab-separated columns and must change together. The remaining functions answer from the state
 * which characters come next and how long one has gone unheard.
 */
#include "marking/course_state.h"

#include <algorithm>
#include <cstdint>

#include "marking/history_line.h"
#include "platform/text/utf8.h"

namespace dorva {
namespace {

// As large as a count of the history grows.
constexpr long long MAX_COUNT = 1000000000;

// One character of UTF-8 off the front of `text`.
bool take_sign(std::string_view& text, char32_t& sign) {
  if (text.empty()) return false;
  std::size_t left = text.size();
  // Four bytes are the longest UTF-8 sequence, so no more are offered, and the length fits an int
  // however long the text is.
  Utf8Read read = utf8_read(reinterpret_cast<const std::uint8_t*>(text.data()), left > 4 ? 4 : static_cast<int>(left));
  if (read.length == 0) return false;
  sign = read.code_point;
  text.remove_prefix(static_cast<std::size_t>(read.length));
  return true;
}

// Used for writing and for reading back, so that the two cannot come to differ.
const char* decision_word(GateDecision decision) {
  switch (decision) {
    case GateDecision::ADD_NEXT: return "add";
    case GateDecision::PRACTISE_WEAK: return "weak";
    case GateDecision::STAY: break;
  }
  return "stay";
}

// An exam's result is kept as a decision too: "passed" as ADD_NEXT, "failed" as STAY. `exam` tells
// them from a lesson's, and is set even when the word is refused.
bool read_decision(std::string_view word, GateDecision& out, bool& exam) {
  exam = word == "passed" || word == "failed";
  if (exam) {
    out = word == "passed" ? GateDecision::ADD_NEXT : GateDecision::STAY;
    return true;
  }
  const GateDecision decisions[] = {GateDecision::ADD_NEXT, GateDecision::STAY, GateDecision::PRACTISE_WEAK};
  for (GateDecision decision : decisions) {
    if (word == decision_word(decision)) {
      out = decision;
      return true;
    }
  }
  return false;
}

// One of the "S>T:count" entries, apart by a space.
struct PairEntry {
  char32_t sent;
  char32_t taken_for;
  int count;
};

// Takes one entry off the front of `field`: "K>R:3 M>T:1" gives K, R and 3, and leaves "M>T:1".
// The field moves on even when the entry is refused. An empty field gives false, which ends the
// second reading in take_line.
bool next_pair_entry(std::string_view& field, PairEntry& out) {
  std::size_t end = field.find(' ');
  std::string_view entry = field.substr(0, end);
  field.remove_prefix(end == std::string_view::npos ? field.size() : end + 1);
  // The character is taken before '>' is looked for, so the separator is never mistaken for the
  // character sent.
  if (!take_sign(entry, out.sent) || entry.empty() || entry.front() != '>') return false;
  entry.remove_prefix(1);
  if (!take_sign(entry, out.taken_for) || entry.empty() || entry.front() != ':') return false;
  entry.remove_prefix(1);
  return read_count(entry, out.count);
}

// The result means something only when `found` is true; otherwise it is the first slot, there just
// to have something to refer to.
CourseSign& sign_of(CourseState& out, char32_t sign, bool& found) {
  for (int i = 0; i < out.sign_count; ++i) {
    if (out.signs[i].record.sign == sign) {
      found = true;
      return out.signs[i];
    }
  }
  found = false;
  return out.signs[0];
}

void add_pair(CourseState& out, const PairEntry& entry) {
  for (int i = 0; i < out.pair_count; ++i) {
    CoursePair& pair = out.pairs[i];
    if (pair.sent == entry.sent && pair.taken_for == entry.taken_for) {
      // The sum is made in long long and capped, so that a long history cannot overflow the int.
      pair.count = static_cast<int>(std::min<long long>(MAX_COUNT, static_cast<long long>(pair.count) + entry.count));
      return;
    }
  }
  // With the table full, a new pair is only counted in `pairs_full`, while pairs already kept go
  // on growing.
  if (out.pair_count == MAX_COURSE_PAIRS) {
    ++out.pairs_full;
    return;
  }
  out.pairs[out.pair_count++] = CoursePair{entry.sent, entry.taken_for, entry.count};
}

// A turn moves no day: a lesson given after it on the same day is no
// day's first only if a lesson came before it that day.
void take_turn(CourseState& out, std::string_view when, const CourseOrder& order, bool restart, int learned) {
  // Both kinds of turn take the line's order and clear what was reached under the old one. Only a
  // restart forgets the evidence on characters and pairs; the count of exams and the latest day
  // stay in either case.
  out.order = order;
  out.ended = false;
  out.all_learned = false;
  out.speed_passed = 0;
  if (restart) {
    // The lessons' numbers go on, so that no lesson's kept text is replaced.
    int number = out.last.lesson;
    out.lessons = 0;
    out.last = CourseLesson{};
    out.last.lesson = number;
    out.sign_count = out.pair_count = 0;
    return;
  }
  // Counting the turn as a lesson keeps next_learned from falling back to the first characters.
  // With STAY beside it, the next lesson draws from exactly `learned` characters. The last
  // lesson's other values, such as its speeds, stay as they were.
  ++out.lessons;
  std::copy(when.begin(), when.end(), out.last_when);
  out.last.when = std::string_view(out.last_when, when.size());
  out.last.learned = learned;
  out.last.decision = GateDecision::STAY;
}

// Reads the line whole before anything of it is kept, so that a damaged
// line leaves the state as it was.
bool take_line(CourseState& out, std::string_view line) {
  std::string_view fields[COURSE_FIELDS];
  int count = 0;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= line.size() && count < COURSE_FIELDS; ++at) {
    if (at < line.size() && line[at] != '\t') continue;
    fields[count++] = line.substr(start, at - start);
    start = at + 1;
  }
  if (count < COURSE_FIELDS) return false;
  CourseLesson lesson{};
  int day = 0;
  // day_of looks only at the first ten characters, so the length is checked here. It also bounds
  // the copy into `last_when`.
  if (fields[0].size() != 19 || !day_of(fields[0], day)) return false;
  // In the order of the columns, which write_course_line and write_course_turn must keep to.
  int* numbers[] = {&lesson.lesson, &lesson.learned,    &lesson.character_wpm,
                    &lesson.wpm,    &lesson.characters, &lesson.errors};
  for (int i = 0; i < 6; ++i) {
    if (!read_count(fields[1 + i], *numbers[i])) return false;
  }
  bool restart = fields[7] == "restart";
  bool from = fields[7] == "from";
  if (!restart && !from && !read_decision(fields[7], lesson.decision, lesson.exam)) return false;
  if (lesson.errors > lesson.characters) return false;
  CourseOrder order{};
  char32_t bad = 0;
  // read_order stops at a line break and accepts what came before it, so a break inside the field
  // has to be looked for separately.
  if (read_order(fields[10], order, bad) != OrderRead::READ ||
      fields[10].find_first_of("\r\n") != std::string_view::npos) {
    return false;
  }
  // Keeps `learned` within the order, so that it can serve as a length of it.
  if (lesson.learned < FIRST_LESSON_SIGNS || lesson.learned > order.count) return false;
  std::string_view signs = fields[8];
  SignEntry sign{};
  // This pass only checks the entries. It uses up its view of the field, so the keeping pass below
  // begins again from `fields`.
  while (!signs.empty()) {
    if (!next_sign_entry(signs, sign) || sign.errors > sign.sent || sign.sent == 0) return false;
  }
  std::string_view pairs = fields[9];
  PairEntry pair{};
  while (!pairs.empty()) {
    if (!next_pair_entry(pairs, pair)) return false;
  }

  // A turn has no copy behind it, so one that carries characters or evidence is refused as
  // damaged.
  if ((restart || from) && (lesson.characters != 0 || !fields[8].empty() || !fields[9].empty())) return false;
  if (restart || from) {
    take_turn(out, fields[0], order, restart, lesson.learned);
    return true;
  }
  // The line reads: keep it.
  ++out.lessons;
  bool passed = lesson.decision == GateDecision::ADD_NEXT;
  if (lesson.exam) {
    ++out.exams;
    out.ended = out.ended || passed;
  } else {
    // Tested before `all_learned` is set below, so the lesson that completes the order does not
    // itself count as a speed passed.
    if (out.all_learned && passed) ++out.speed_passed;
    if (lesson.learned == order.count && passed) out.all_learned = true;
  }
  // A line dated before an earlier one is counted but still kept, and the latest day does not move
  // back. The max here and the one for `last_day` need NO_DAY to be below any real day.
  if (out.latest_day != NO_DAY && day < out.latest_day) ++out.backwards;
  out.latest_day = std::max(out.latest_day, day);
  // The time is copied into the state and `when` made a view of that copy, as the line's bytes may
  // be gone after this call. The next line kept overwrites it.
  std::copy(fields[0].begin(), fields[0].end(), out.last_when);
  lesson.when = std::string_view(out.last_when, fields[0].size());
  out.last = lesson;
  out.order = order;
  signs = fields[8];
  // Every entry has passed the check above, so this loop ends only when the field is used up.
  while (next_sign_entry(signs, sign)) {
    bool found = false;
    CourseSign* kept = &sign_of(out, sign.sign, found);
    if (!found) {
      // No room for a new character: its evidence is dropped, but the loop goes on for those
      // already kept.
      if (out.sign_count == MAX_ORDER_SIGNS) continue;
      // A restart only sets the count to 0, so the slot may still hold an earlier character's
      // lessons and must be cleared.
      kept = &out.signs[out.sign_count++];
      *kept = CourseSign{};
      kept->record.sign = sign.sign;
      kept->last_day = NO_DAY;
    }
    add_lesson(kept->record, Evidence{sign.sent, sign.errors});
    kept->last_day = std::max(kept->last_day, day);
  }
  pairs = fields[9];
  while (next_pair_entry(pairs, pair)) add_pair(out, pair);
  return true;
}

void end_line(CourseState& out, const PieceLine& line) {
  // An empty line is neither kept nor counted as damaged.
  if (line.text.empty() && !line.too_long) return;
  if (!line.too_long && take_line(out, line.text)) return;
  // Only the first few line numbers are noted, while `damaged` counts on past them; a reader of
  // `damaged_line` must stop at the smaller of the two.
  if (out.damaged < NOTED_DAMAGED_COURSE_LINES) out.damaged_line[out.damaged] = line.number;
  ++out.damaged;
}

}  // namespace

// Writes the line take_line reads: time, six numbers, decision, characters, pairs, order. Entries
// within a field are parted by a blank, as a tab would begin a new field.
void write_course_line(const CourseLesson& lesson, const CopyMark& mark, const CourseOrder& order, TextOut& out) {
  put(out, lesson.when);
  const int numbers[] = {lesson.lesson, lesson.learned,    lesson.character_wpm,
                         lesson.wpm,    lesson.characters, lesson.errors};
  for (int number : numbers) {
    put_char(out, '\t');
    put_number(out, number);
  }
  put_char(out, '\t');
  if (lesson.exam) {
    put(out, lesson.decision == GateDecision::ADD_NEXT ? "passed" : "failed");
  } else {
    put(out, decision_word(lesson.decision));
  }
  put_char(out, '\t');
  put_sign_entries(mark, out);
  put_char(out, '\t');
  for (int i = 0; i < mark.confusion_count; ++i) {
    const Confusion& confusion = mark.confusions[i];
    if (i > 0) put_char(out, ' ');
    put_sign(out, confusion.sent);
    put_char(out, '>');
    put_sign(out, confusion.taken_for);
    put_char(out, ':');
    put_number(out, confusion.count);
  }
  put_char(out, '\t');
  for (int i = 0; i < order.count; ++i) put_sign(out, order.signs[i]);
  put_char(out, '\n');
}

void write_course_turn(std::string_view when, CourseTurn turn, int lesson, int learned, const CourseOrder& order,
                       TextOut& out) {
  put(out, when);
  const int numbers[] = {lesson, learned, 0, 0, 0, 0};
  for (int number : numbers) {
    put_char(out, '\t');
    put_number(out, number);
  }
  // The three tabs after the word leave the fields for characters and pairs empty, which take_line
  // demands of a turn.
  put(out, turn == CourseTurn::RESTART ? "\trestart\t\t\t" : "\tfrom\t\t\t");
  for (int i = 0; i < order.count; ++i) put_sign(out, order.signs[i]);
  put_char(out, '\n');
}

// Sets up a state for use or for reuse. The slots of the tables are left as they are, since their
// counts say how many are valid.
void start_course_state(CourseState& out) {
  out.lessons = out.damaged = out.backwards = out.pairs_full = 0;
  out.last = CourseLesson{};
  out.latest_day = NO_DAY;
  out.all_learned = out.ended = false;
  out.speed_passed = out.exams = 0;
  // The Koch order holds until a line of the log brings its own.
  koch_order(out.order);
  out.sign_count = out.pair_count = 0;
  line_pieces_start(out.pieces);
}

// The bytes may end in the middle of a line; `pieces` carries the beginning over to the next call.
void add_course_bytes(CourseState& out, std::string_view bytes) {
  add_line_pieces(out.pieces, bytes, [&out](const PieceLine& line) { end_line(out, line); });
}

// Without this call, a last line still waiting in `pieces` would be missing from the state.
void end_course_state(CourseState& out) {
  if (line_piece_waits(out.pieces)) end_line(out, end_line_piece(out.pieces));
}

void read_course_state(std::string_view text, CourseState& out) {
  start_course_state(out);
  add_course_bytes(out, text);
  end_course_state(out);
}

int next_learned(const CourseState& state) {
  if (state.lessons == 0) return std::min(FIRST_LESSON_SIGNS, state.order.count);
  // After a lesson with 5 characters that passed, the next has 6; at the end of the order the
  // number stays.
  int learned = state.last.learned + (state.last.decision == GateDecision::ADD_NEXT ? 1 : 0);
  return std::min(learned, state.order.count);
}

const CourseSign* course_sign(const CourseState& state, char32_t sign) {
  for (int i = 0; i < state.sign_count; ++i) {
    if (state.signs[i].record.sign == sign) return &state.signs[i];
  }
  return nullptr;
}

int days_unheard(const CourseState& state, char32_t sign, int today) {
  const CourseSign* kept = course_sign(state, sign);
  // A character never heard gives 0, the same as one heard today, and so does a `today` earlier
  // than the day kept.
  if (kept == nullptr || kept->last_day == NO_DAY || today <= kept->last_day) return 0;
  return today - kept->last_day;
}

// Compared with the latest day of any lesson, not the last line's, so a line dated backwards does
// not make the day look new.
bool first_lesson_of_day(const CourseState& state, int today) {
  return state.latest_day == NO_DAY || today > state.latest_day;
}

bool day_of(std::string_view when, int& day) {
  // 2027-01-02, then anything
  if (when.size() < 10 || when[4] != '-' || when[7] != '-') return false;
  int year = 0;
  int month = 0;
  int day_of_month = 0;
  if (!read_count(when.substr(0, 4), year) || !read_count(when.substr(5, 2), month) ||
      !read_count(when.substr(8, 2), day_of_month)) {
    return false;
  }
  // February has 29 here, and the 29th of a year that is no leap year is refused separately below.
  constexpr int MONTH_DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month's range is tested before it is used as an index into the table.
  if (year < 1 || month < 1 || month > 12 || day_of_month < 1 || day_of_month > MONTH_DAYS[month - 1] ||
      (month == 2 && day_of_month == 29 && !leap)) {
    return false;
  }
  // Years counted from March, so that the leap day is the last of its year.
  int y = month <= 2 ? year - 1 : year;
  // The calendar repeats every 400 years, which are 146097 days.
  int era = y / 400;
  int year_of_era = y - era * 400;
  int shifted_month = month > 2 ? month - 3 : month + 9;
  // Gives the days before the month, counted from March: April is month 1, (153 + 2) / 5 = 31, and
  // May is month 2, 308 / 5 = 61.
  int day_of_year = (153 * shifted_month + 2) / 5 + day_of_month - 1;
  int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // The last number makes 1970-01-01 day 0: era 4 gives 584388, the day within it is 135080, and
  // together they are 719468.
  day = era * 146097 + day_of_era - 719468;
  return true;
}

bool course_path_beside(std::string_view history_path, char* out, std::size_t size) {
  std::size_t folder = history_path.find_last_of("/\\");
  // The separator itself is kept: "logs/history.tsv" keeps the 5 characters "logs/". A path
  // without one gives the bare file name.
  std::size_t keep = folder == std::string_view::npos ? 0 : folder + 1;
  // The 1 is for the closing '\0'. When the path does not fit, nothing is written to `out`.
  if (keep + COURSE_FILE_NAME.size() + 1 > size) return false;
  std::copy(history_path.begin(), history_path.begin() + static_cast<std::ptrdiff_t>(keep), out);
  std::copy(COURSE_FILE_NAME.begin(), COURSE_FILE_NAME.end(), out + keep);
  out[keep + COURSE_FILE_NAME.size()] = '\0';
  return true;
}

}  // namespace dorva

/*
 * Turns a drill session into a tab-separated line, and gathers such lines into per-character
 * totals, latest times and practice time per day. Reading runs start_drill_record,
 * add_drill_bytes, end_drill_record: the piece buffer joins bytes into lines, end_line hands a
 * line to take_line, and take_line checks it in one pass and adds it in a second. The DrillRecord
 * carries all state between calls, so the lookups at the end show what has been read so far.
 */
#include "marking/drill_record.h"

#include <algorithm>
#include <cstdint>

#include "marking/course_state.h"
#include "marking/history_line.h"
#include "platform/text/utf8.h"

namespace dorva {
namespace {

// One "C:sent:wrong:ms,ms" entry, its times left as text.
struct DrillEntry {
  char32_t sign;
  int sent;
  int wrong;
  // A view into the line being read, so it must not outlive that line.
  std::string_view times;
};

// Reads the count up to the next `end` and drops both from the front. With ':' the text "3:1:420"
// gives 3 and leaves "1:420"; on failure `text` stays as it was.
bool take_number(std::string_view& text, char end, int& out) {
  std::size_t at = text.find(end);
  if (at == std::string_view::npos || !read_count(text.substr(0, at), out)) return false;
  text.remove_prefix(at + 1);
  return true;
}

// False means either a damaged entry or an empty field. take_line tells them apart by looping on a
// non-empty field in its checking pass, so its second pass can take false as the plain end.
bool next_drill_entry(std::string_view& field, DrillEntry& out) {
  std::size_t end = field.find(' ');
  std::string_view entry = field.substr(0, end);
  // Without a space `end` is npos, and npos + 1 wraps to 0: the last entry has to empty the field
  // explicitly or the caller's loop would not end.
  field.remove_prefix(end == std::string_view::npos ? field.size() : end + 1);
  if (entry.empty()) return false;
  std::size_t left = entry.size();
  Utf8Read read = utf8_read(reinterpret_cast<const std::uint8_t*>(entry.data()), left > 4 ? 4 : static_cast<int>(left));
  if (read.length == 0) return false;
  // The sign is taken off before any ':' is looked for, so a colon can itself be the character of
  // an entry.
  out.sign = read.code_point;
  entry.remove_prefix(static_cast<std::size_t>(read.length));
  if (entry.empty() || entry.front() != ':') return false;
  entry.remove_prefix(1);
  if (!take_number(entry, ':', out.sent) || !take_number(entry, ':', out.wrong)) return false;
  out.times = entry;
  return true;
}

// Takes the next time off the front of a ms,ms,... list.
bool next_time(std::string_view& times, int& ms) {
  std::size_t end = times.find(',');
  // An empty piece is no count, so "400,,500" fails here. Times above MAX_RESPONSE_MS are refused
  // because drill_key clamps to that before keeping one.
  if (!read_count(times.substr(0, end), ms) || ms > MAX_RESPONSE_MS) return false;
  times.remove_prefix(end == std::string_view::npos ? times.size() : end + 1);
  return true;
}

bool entry_reads(const DrillEntry& entry) {
  std::string_view times = entry.times;
  int count = 0;
  int ms = 0;
  while (!times.empty()) {
    if (!next_time(times, ms)) return false;
    ++count;
  }
  // A trailing comma leaves an empty time behind it.
  if (!entry.times.empty() && entry.times.back() == ',') return false;
  // There may be fewer times than right answers, since an answer after a wrong key has no time: 3
  // sent with 2 times reads, 2 sent with 3 times does not. Entries with both counts 0 are refused,
  // as the writer leaves them out.
  return (entry.sent > 0 || entry.wrong > 0) && count <= entry.sent;
}

// Finds the character's record or adds an empty one; nullptr when the table is full.
DrilledSign* kept_sign(DrillRecord& out, char32_t sign) {
  for (int i = 0; i < out.sign_count; ++i) {
    if (out.signs[i].sign == sign) return &out.signs[i];
  }
  if (out.sign_count == MAX_ORDER_SIGNS) return nullptr;
  DrilledSign& added = out.signs[out.sign_count++];
  added.sign = sign;
  added.sent = added.wrong = 0;
  // `times` is left unset: `time_count` says how many slots hold a value.
  added.first = added.time_count = 0;
  return &added;
}

void keep_time(DrilledSign& sign, int ms) {
  if (sign.time_count < KEPT_TIMES) {
    // Until the ring is full `first` stays 0, so the slots fill from 0 upwards; drilled_median_ms
    // relies on that when it copies from the start.
    sign.times[(sign.first + sign.time_count++) % KEPT_TIMES] = ms;
    return;
  }
  // Full: the new time replaces the oldest. The 102nd time goes to slot 0 and `first` moves to 1.
  sign.times[sign.first] = ms;
  sign.first = (sign.first + 1) % KEPT_TIMES;
}

// Read whole before anything of it is kept: a damaged line changes nothing.
bool take_line(DrillRecord& out, std::string_view line) {
  std::string_view fields[DRILL_FIELDS];
  int count = 0;
  std::size_t start = 0;
  // `at` runs one past the last character so that the final field, which has no tab after it, is
  // closed too. Stopping at DRILL_FIELDS leaves later fields unread.
  for (std::size_t at = 0; at <= line.size() && count < DRILL_FIELDS; ++at) {
    if (at < line.size() && line[at] != '\t') continue;
    fields[count++] = line.substr(start, at - start);
    start = at + 1;
  }
  if (count < DRILL_FIELDS) return false;
  int day = 0;
  int wpm = 0;
  int answered = 0;
  int ms = 0;
  // The speed and the answered count are read to check the line but are not kept in the record.
  if (fields[0].size() != 19 || !day_of(fields[0], day) || !read_count(fields[1], wpm) ||
      !read_count(fields[2], answered) || !read_count(fields[3], ms)) {
    return false;
  }
  std::string_view signs = fields[4];
  DrillEntry entry{};
  while (!signs.empty()) {
    if (!next_drill_entry(signs, entry) || !entry_reads(entry)) return false;
  }

  // From here on nothing may return false, or a line counted as damaged would have left part of
  // itself in the record.
  ++out.drills;
  int back = out.today - day;
  // With today 100 and a drill on day 98, `back` is 2 and the time goes to slot 25 of 0 to 27. A
  // drill outside the chart, later than today included, still counts in the totals below.
  if (back >= 0 && back < CHART_DAYS) out.day_ms[CHART_DAYS - 1 - back] += ms;
  signs = fields[4];
  while (next_drill_entry(signs, entry)) {
    DrilledSign* kept = kept_sign(out, entry.sign);
    // No room for a new character: its entry is passed over and the rest of the line is still
    // added.
    if (kept == nullptr) continue;
    kept->sent += entry.sent;
    kept->wrong += entry.wrong;
    std::string_view times = entry.times;
    int time = 0;
    while (!times.empty() && next_time(times, time)) keep_time(*kept, time);
  }
  return true;
}

void end_line(DrillRecord& out, const PieceLine& line) {
  // Blank lines are neither drills nor damage.
  if (line.text.empty() && !line.too_long) return;
  if (!line.too_long && take_line(out, line.text)) return;
  // The first few line numbers are noted; past that the count alone goes on, so `damaged` can
  // exceed the array's size and must not be used unchecked as its length.
  if (out.damaged < NOTED_DAMAGED_DRILL_LINES) out.damaged_line[out.damaged] = line.number;
  ++out.damaged;
}

}  // namespace

void write_drill_line(std::string_view when, int character_wpm, const DrillSession& session, TextOut& out) {
  put(out, when);
  put_char(out, '\t');
  put_number(out, character_wpm);
  put_char(out, '\t');
  put_number(out, session.done);
  put_char(out, '\t');
  // A key pressed before the first sound's end was heard can put last_key before `started`.
  // read_count accepts no minus sign, so a negative here would make the line unreadable.
  put_number(out, std::max<long long>(0, session.last_key - session.started));
  put_char(out, '\t');
  bool first = true;
  for (int i = 0; i < session.sign_count; ++i) {
    const DrillSign& sign = session.signs[i];
    if (sign.sent == 0 && sign.wrong == 0) continue;
    if (!first) put_char(out, ' ');
    first = false;
    put_sign(out, sign.sign);
    put_char(out, ':');
    put_number(out, sign.sent);
    put_char(out, ':');
    put_number(out, sign.wrong);
    put_char(out, ':');
    // The session keeps its times in the order of the keys, all characters mixed; this picks out
    // those of character `i`, giving for example "K:3:1:420,380".
    bool first_time = true;
    for (int t = 0; t < session.time_count; ++t) {
      if (session.times[t].sign != i) continue;
      if (!first_time) put_char(out, ',');
      first_time = false;
      put_number(out, session.times[t].ms);
    }
  }
  put_char(out, '\n');
}

void start_drill_record(DrillRecord& out, int today) {
  // Must come before the first piece. Arrays guarded by a count, such as `signs` and
  // `damaged_line`, are not cleared.
  out.drills = out.damaged = 0;
  out.today = today;
  std::fill(out.day_ms, out.day_ms + CHART_DAYS, 0LL);
  out.sign_count = 0;
  line_pieces_start(out.pieces);
}

void add_drill_bytes(DrillRecord& out, std::string_view bytes) {
  add_line_pieces(out.pieces, bytes, [&out](const PieceLine& line) { end_line(out, line); });
}

void end_drill_record(DrillRecord& out) {
  // A last line without its '\n' is still waiting in the buffer and would be lost without this
  // call.
  if (line_piece_waits(out.pieces)) end_line(out, end_line_piece(out.pieces));
}

const DrilledSign* drilled_sign(const DrillRecord& record, char32_t sign) {
  for (int i = 0; i < record.sign_count; ++i) {
    if (record.signs[i].sign == sign) return &record.signs[i];
  }
  return nullptr;
}

int drilled_median_ms(const DrilledSign& sign) {
  int times[KEPT_TIMES];
  // median_ms sorts what it is given, which would break the ring's age order, hence the copy.
  // Starting at slot 0 rather than `first` is fine, as a median does not depend on order.
  std::copy(sign.times, sign.times + sign.time_count, times);
  return median_ms(times, sign.time_count);
}

}  // namespace dorva

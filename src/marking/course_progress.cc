/*
 * Adds up the time spent on lessons day by day from the course's log, then shows it with the
 * course state and the drill record, as text or as JSON. A LessonDays is started, fed bytes in
 * pieces of any length, and ended before its days are read. CourseProgress only points at the
 * three sources, which must outlive the call that writes them. Both writers go through
 * shown_signs, standing, weakest_pairs and practised_ms, so that text and JSON agree on what is
 * shown.
 */
#include "marking/course_progress.h"

#include <algorithm>
#include <cstdio>

#include "marking/copy_sheet.h"
#include "marking/course_gate.h"
#include "marking/history_line.h"
#include "marking/json_text.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

// The fields a lesson's time is read from.
constexpr int WPM_FIELD = 4;
// Both are places counted from 0 in the line write_course_line puts together; a change to its
// columns must be made here too.
constexpr int CHARACTERS_FIELD = 5;

// Adds one line's time to its day. A line that does not read is passed over without a count here,
// as the course state keeps the count of damaged lines.
void take_lesson_line(LessonDays& out, const PieceLine& line) {
  if (line.too_long) return;
  std::string_view fields[COURSE_FIELDS];
  int count = 0;
  std::size_t start = 0;
  // `at` runs one past the text, so that the end of the line closes the last field as a tab would.
  for (std::size_t at = 0; at <= line.text.size() && count < COURSE_FIELDS; ++at) {
    if (at < line.text.size() && line.text[at] != '\t') continue;
    fields[count++] = line.text.substr(start, at - start);
    start = at + 1;
  }
  int day = 0;
  int wpm = 0;
  int characters = 0;
  // The test for a zero speed guards the division below. It also drops the restart and from lines,
  // which are written with zeros for speed and characters.
  if (count < COURSE_FIELDS || fields[0].size() != 19 || !day_of(fields[0], day) ||
      !read_count(fields[WPM_FIELD], wpm) || wpm == 0 || !read_count(fields[CHARACTERS_FIELD], characters)) {
    return;
  }
  // Today falls in the last slot and yesterday in the one before; days ahead of today or older
  // than the chart are left out. A lesson of 200 characters at 8 words per minute adds 200 * 12000
  // / 8 = 300000 ms, five minutes.
  int back = out.today - day;
  // A word of five characters takes a minute's wpm-th part.
  if (back >= 0 && back < CHART_DAYS) out.day_ms[CHART_DAYS - 1 - back] += characters * 12000LL / wpm;
}

// The characters to show: those the course has reached, then any other a
// drill drew.
int shown_signs(const CourseProgress& progress, char32_t* out) {
  // `out` needs room for MAX_ORDER_SIGNS. The learned characters fit, as next_learned never
  // exceeds the order's count, and the drilled ones stop at that limit.
  const CourseState& course = *progress.course;
  int count = next_learned(course);
  std::copy(course.order.signs, course.order.signs + count, out);
  const DrillRecord& drills = *progress.drills;
  for (int i = 0; i < drills.sign_count && count < MAX_ORDER_SIGNS; ++i) {
    // The search covers what has been added so far, so a character both learned and drilled is
    // shown once, in its place in the course.
    if (std::find(out, out + count, drills.signs[i].sign) == out + count) out[count++] = drills.signs[i].sign;
  }
  return count;
}

struct SignStanding {
  Evidence recent;  // the lessons' last sendings
  int median_ms;    // -1: never drilled
  bool over_goal;
};

// A character no lesson has sent keeps 0 of 0, and one never drilled keeps -1, which is not over a
// goal of zero or more.
SignStanding standing(const CourseProgress& progress, char32_t sign) {
  SignStanding out{{0, 0}, -1, false};
  if (const CourseSign* kept = course_sign(*progress.course, sign))
    out.recent = recent_evidence(kept->record, ERROR_WINDOW);
  if (const DrilledSign* drilled = drilled_sign(*progress.drills, sign)) out.median_ms = drilled_median_ms(*drilled);
  out.over_goal = out.median_ms > progress.goal_ms;
  return out;
}

// The pairs from the most confused down, at most SHOWN_PAIRS.
int weakest_pairs(const CourseState& course, CoursePair* out) {
  // All the pairs are copied before the cut, so `out` needs room for MAX_COURSE_PAIRS, not just
  // SHOWN_PAIRS. The stable sort leaves pairs of equal count in the order in which they were first
  // kept.
  int count = course.pair_count;
  std::copy(course.pairs, course.pairs + count, out);
  std::stable_sort(out, out + count, [](const CoursePair& a, const CoursePair& b) { return a.count > b.count; });
  return std::min(count, SHOWN_PAIRS);
}

// The two arrays are added slot by slot, so lessons and drills must have been counted back from
// the same day.
long long practised_ms(const CourseProgress& progress, int index) {
  return progress.lessons->day_ms[index] + progress.drills->day_ms[index];
}

constexpr int CHART_ROWS = 4;

void put_chart(const CourseProgress& progress, bool blocks, TextOut& out) {
  long long most = 0;
  for (int i = 0; i < CHART_DAYS; ++i) most = std::max(most, practised_ms(progress, i));
  // Rounded up to whole minutes: a longest day of 61000 ms is given as 2.
  long long most_minutes = (most + 59999) / 60000;
  char line[160];
  std::snprintf(line, sizeof line, tr_sheet("Minutes practised a day, the last %d days up to today (at most %lld):\n"),
                CHART_DAYS, most_minutes);
  put(out, line);
  static constexpr const char* EIGHTHS[] = {" ", "▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
  // Rows are written from the top down, and row 0 is the bottom one.
  for (int row = CHART_ROWS - 1; row >= 0; --row) {
    put(out, "  ");
    for (int i = 0; i < CHART_DAYS; ++i) {
      long long ms = practised_ms(progress, i);
      // The longest day fills all 4 * 8 = 32 eighths, and the others are scaled to it. Rounding up
      // gives even the shortest practice one eighth. With a longest day of 600000 ms, a day of
      // 150000 ms gets 8 eighths, which is just the bottom row. A chart with no practice at all
      // must skip the division.
      long long eighths = most > 0 ? (ms * CHART_ROWS * 8 + most - 1) / most : 0;
      // What is left for this row after the rows below it have taken 8 eighths each.
      long long in_row = std::clamp<long long>(eighths - row * 8LL, 0, 8);
      // A day without practice gets a dot in the bottom row, so that row keeps its full width when
      // trailing blanks are cut.
      if (row == 0 && ms == 0) {
        put_char(out, '.');
      } else if (blocks) {
        put(out, EIGHTHS[in_row]);
      } else {
        // A '#' stands for at least half a row, except at the bottom, where any practice shows.
        put_char(out, in_row >= 4 || (row == 0 && ms > 0) ? '#' : ' ');
      }
    }
    // The empty days after the last one shown leave no blanks behind.
    while (out.length > 0 && out.data[out.length - 1] == ' ' && !out.full) --out.length;
    put_char(out, '\n');
  }
}

void put_signs_text(TextOut& out, const char32_t* signs, int count) {
  for (int i = 0; i < count; ++i) put_sign(out, signs[i]);
}

void put_characters(const CourseProgress& progress, TextOut& out) {
  char32_t signs[MAX_ORDER_SIGNS];
  int count = shown_signs(progress, signs);
  char line[200];
  std::snprintf(line, sizeof line,
                tr_sheet("Each character: its errors in its last %d sendings, and its median\n"
                         "response time in the drills (* over %d ms):\n"),
                ERROR_WINDOW, progress.goal_ms);
  put(out, line);
  for (int i = 0; i < count; ++i) {
    SignStanding sign = standing(progress, signs[i]);
    put(out, "  ");
    put_sign(out, signs[i]);
    char part[64];
    std::snprintf(part, sizeof part, " %4d/%-4d", sign.recent.errors, sign.recent.sent);
    put(out, part);
    // The median is tested for -1 and not for zero, so a median of 0 ms would still be shown as a
    // time.
    if (sign.median_ms >= 0) {
      std::snprintf(part, sizeof part, " %6d ms%s", sign.median_ms, sign.over_goal ? " *" : "");
      put(out, part);
    } else {
      put(out, tr_sheet("      - (not drilled)"));
    }
    put_char(out, '\n');
  }
}

void put_pairs(const CourseState& course, TextOut& out) {
  CoursePair pairs[MAX_COURSE_PAIRS];
  int count = weakest_pairs(course, pairs);
  if (count == 0) {
    put(out, tr_sheet("No character taken for another yet.\n"));
    return;
  }
  put(out, tr_sheet("The weakest pairs:\n"));
  for (int i = 0; i < count; ++i) {
    // Each buffer holds back one byte for the '\0' that "%s" needs, which is set below at the
    // length written.
    char sent[8] = "";
    char taken[8] = "";
    TextOut sent_text{sent, sizeof sent - 1};
    TextOut taken_text{taken, sizeof taken - 1};
    put_sign(sent_text, pairs[i].sent);
    put_sign(taken_text, pairs[i].taken_for);
    sent[sent_text.length] = '\0';
    taken[taken_text.length] = '\0';
    char line[120];
    std::snprintf(line, sizeof line, tr_sheet("  %s taken for %s: %d\n"), sent, taken, pairs[i].count);
    put(out, line);
  }
}

// `key` carries its own quotes and colon, and whatever comma or bracket must come before them.
void put_member(TextOut& out, std::string_view key, long long value) {
  put(out, key);
  put_number(out, value);
}

}  // namespace

// Must come before any bytes are added: it fixes the day that the chart ends on and clears the
// sums.
void start_lesson_days(LessonDays& out, int today) {
  out.today = today;
  std::fill(out.day_ms, out.day_ms + CHART_DAYS, 0LL);
  line_pieces_start(out.pieces);
}

void add_lesson_day_bytes(LessonDays& out, std::string_view bytes) {
  add_line_pieces(out.pieces, bytes, [&out](const PieceLine& line) { take_lesson_line(out, line); });
}

// A last line still waiting in `pieces` is counted only here, so the days are complete only after
// this call.
void end_lesson_days(LessonDays& out) {
  if (line_piece_waits(out.pieces)) take_lesson_line(out, end_line_piece(out.pieces));
}

// A restart sets the lessons back to 0, so a course just restarted counts as started only if
// drills are kept. A "from" line counts as a lesson.
bool course_started(const CourseProgress& progress) {
  return progress.course->lessons > 0 || progress.drills->drills > 0;
}

void write_course_picture(const CourseProgress& progress, bool blocks, TextOut& out) {
  const CourseState& course = *progress.course;
  // The characters the coming lesson draws from, not those of the last one: a last lesson that
  // passed has already added its one here.
  int learned = next_learned(course);
  char line[200];
  if (course.lessons > 0) {
    std::snprintf(line, sizeof line, tr_sheet("Course: lesson %d, %d characters learned: "), course.last.lesson,
                  learned);
  } else {
    std::snprintf(line, sizeof line, tr_sheet("Course: no lesson yet, the first with %d characters: "), learned);
  }
  put(out, line);
  put_signs_text(out, course.order.signs, learned);
  put_char(out, '\n');
  // `learned` is also the place of the next character, which exists only while it is below the
  // order's count.
  if (learned < course.order.count) {
    put(out, tr_sheet("The next character: "));
    put_sign(out, course.order.signs[learned]);
    put_char(out, '\n');
  } else {
    put(out, tr_sheet("Every character of the course is learned.\n"));
  }
  if (course.lessons > 0) {
    std::snprintf(line, sizeof line, tr_sheet("Speeds: characters at %d words per minute, spaces at %d.\n"),
                  course.last.character_wpm, course.last.wpm);
    put(out, line);
  }
  put_char(out, '\n');
  put_chart(progress, blocks, out);
  put_char(out, '\n');
  put_characters(progress, out);
  put_char(out, '\n');
  put_pairs(course, out);
}

void write_course_json(const CourseProgress& progress, TextOut& out) {
  const CourseState& course = *progress.course;
  int learned = next_learned(course);
  put_member(out, "{\"lessons\":", course.lessons);
  put_member(out, ",\"lesson\":", course.last.lesson);
  put_member(out, ",\"damaged_lines\":", course.damaged);
  put_member(out, ",\"drills\":", progress.drills->drills);
  put_member(out, ",\"drill_damaged_lines\":", progress.drills->damaged);
  put(out, ",\"learned\":\"");
  for (int i = 0; i < learned; ++i) put_json_sign(out, course.order.signs[i]);
  put(out, "\",\"next\":");
  // "next" is a quoted character or a bare null, so the quotes are written only in this branch.
  if (learned < course.order.count) {
    put_char(out, '"');
    put_json_sign(out, course.order.signs[learned]);
    put_char(out, '"');
  } else {
    put(out, "null");
  }
  put_member(out, ",\"character_wpm\":", course.last.character_wpm);
  put_member(out, ",\"wpm\":", course.last.wpm);
  put(out, ",\"minutes_per_day\":[");
  for (int i = 0; i < CHART_DAYS; ++i) {
    if (i > 0) put_char(out, ',');
    // Tenths of a minute, as a plain decimal.
    long long tenths = (practised_ms(progress, i) + 3000) / 6000;
    // Put together from whole numbers, so the point is the same in any locale. A day of 100000 ms
    // gives 103000 / 6000 = 17 tenths, written 1.7; the 3000 added above rounds to the nearest
    // tenth.
    put_number(out, tenths / 10);
    put_char(out, '.');
    put_number(out, tenths % 10);
  }
  // This key begins with the bracket that closes the list of minutes.
  put_member(out, "],\"goal_ms\":", progress.goal_ms);
  put(out, ",\"characters\":[");
  char32_t signs[MAX_ORDER_SIGNS];
  int count = shown_signs(progress, signs);
  for (int i = 0; i < count; ++i) {
    SignStanding sign = standing(progress, signs[i]);
    // Looked up again because SignStanding keeps only the median; a character never drilled is
    // written with zeros.
    const DrilledSign* drilled = drilled_sign(*progress.drills, signs[i]);
    put(out, i > 0 ? ",{\"character\":\"" : "{\"character\":\"");
    put_json_sign(out, signs[i]);
    put_member(out, "\",\"sent\":", sign.recent.sent);
    put_member(out, ",\"errors\":", sign.recent.errors);
    put_member(out, ",\"drilled\":", drilled != nullptr ? drilled->sent : 0);
    put_member(out, ",\"drill_wrong\":", drilled != nullptr ? drilled->wrong : 0);
    put(out, ",\"median_ms\":");
    // The -1 for never drilled stays inside the program and is written as null.
    if (sign.median_ms >= 0) {
      put_number(out, sign.median_ms);
    } else {
      put(out, "null");
    }
    put(out, sign.over_goal ? ",\"over_goal\":true}" : ",\"over_goal\":false}");
  }
  put(out, "],\"pairs\":[");
  CoursePair pairs[MAX_COURSE_PAIRS];
  int pair_count = weakest_pairs(course, pairs);
  for (int i = 0; i < pair_count; ++i) {
    put(out, i > 0 ? ",{\"sent\":\"" : "{\"sent\":\"");
    put_json_sign(out, pairs[i].sent);
    put(out, "\",\"taken_for\":\"");
    put_json_sign(out, pairs[i].taken_for);
    put_member(out, "\",\"count\":", pairs[i].count);
    put_char(out, '}');
  }
  put(out, "]}");
}

}  // namespace dorva

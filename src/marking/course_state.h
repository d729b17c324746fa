// A course's state: one line per lesson, tab-separated, '\n' ended, appended
// to course.tsv beside the history of marks:
//   when  lesson  learned  character_wpm  wpm  characters  errors  decision
//   signs  confused  order
// `when` is the local date and time as 2027-01-02T18:30:00; `lesson` counts
// from 1; `learned` is how many of the order's characters the lesson drew
// from; `decision` the gate's, "add", "stay" or "weak", or for the exam copy
// that ends the course "passed" or "failed"; `signs` an entry per
// character sent, "C:sent:errors", as the history writes them; `confused`
// an entry per pair the learner confused, "S>T:count" (S sent, T copied);
// `order` the course's characters in their order, as UTF-8.
//
// A line whose `decision` is "restart" or "from" is no lesson but a turn of
// the course: "restart" starts it again from its first characters, its
// evidence and confusions forgotten; "from" moves it on (or back) to draw
// from `learned` characters, the evidence kept. The lessons' numbers go on
// from the last before it either way. Its counts are 0, its
// `signs` and `confused` empty.
//
// Fields are only ever added after the last one, so a later dorva's fields
// are passed over. A line that does not read is skipped and noted, and the
// rest of the course still reads. A line dated before one read earlier (the
// clock went back) counts as a lesson, and no day goes back with it.
#pragma once

#include <cstddef>
#include <string_view>

#include "marking/copy_mark.h"
#include "marking/course_gate.h"
#include "marking/course_order.h"
#include "marking/line_pieces.h"
#include "marking/text_out.h"

namespace dorva {

inline constexpr int COURSE_FIELDS = 11;  // the fields this dorva reads and writes
inline constexpr std::size_t COURSE_LINE_BYTES = 8192;
inline constexpr int MAX_COURSE_PAIRS = 128;
inline constexpr int NOTED_DAMAGED_COURSE_LINES = 5;
inline constexpr int NO_DAY = -2147483647;  // a character never sent

// The file's name beside the history's, in the same folder.
inline constexpr std::string_view COURSE_FILE_NAME = "course.tsv";

struct CourseLesson {
  std::string_view when;
  int lesson;
  int learned;
  int character_wpm;
  int wpm;
  int characters;
  int errors;
  GateDecision decision;  // of an exam: ADD_NEXT passed, STAY not
  bool exam = false;      // the exam copy that ends the course
};

// Writes the lesson's line, its signs and confusions from the lesson's mark.
void write_course_line(const CourseLesson& lesson, const CopyMark& mark, const CourseOrder& order, TextOut& out);

enum class CourseTurn { RESTART, FROM };

// Writes a turn's line; `lesson` is the last lesson's number, which the
// lessons after it go on from, a restart's too.
void write_course_turn(std::string_view when, CourseTurn turn, int lesson, int learned, const CourseOrder& order,
                       TextOut& out);

struct CourseSign {
  SignRecord record;  // its last lessons' evidence
  int last_day;       // the latest day a lesson sent it, or NO_DAY
};

struct CoursePair {
  char32_t sent;
  char32_t taken_for;
  int count;
};

struct CourseState {
  int lessons;  // lines read since the course last started
  int damaged;  // lines skipped
  int damaged_line[NOTED_DAMAGED_COURSE_LINES];
  int backwards;      // lessons dated before one read earlier
  int pairs_full;     // confusions dropped for want of room
  CourseLesson last;  // the last lesson read, `when` in `last_when`
  char last_when[24];
  int latest_day;     // the latest day of any lesson, or NO_DAY
  bool all_learned;   // a lesson of the whole order passed the gate: the speed rises from then on
  int speed_passed;   // lessons passed since then, each 1 wpm more
  int exams;          // exam copies taken
  bool ended;         // an exam copy passed: the course is complete
  CourseOrder order;  // the last lesson's order
  CourseSign signs[MAX_ORDER_SIGNS];
  int sign_count;
  CoursePair pairs[MAX_COURSE_PAIRS];
  int pair_count;
  LinePieces<COURSE_LINE_BYTES> pieces;  // the state comes in pieces of any size
};

// As the progress reads the history: start, each piece in order, end.
void start_course_state(CourseState& out);
void add_course_bytes(CourseState& out, std::string_view bytes);
void end_course_state(CourseState& out);
void read_course_state(std::string_view text, CourseState& out);

// The characters the next lesson draws from: the first lesson's two before
// any lesson, then the last lesson's, one more when its gate added one.
int next_learned(const CourseState& state);

// The record of `sign`, or nullptr when no lesson sent it.
const CourseSign* course_sign(const CourseState& state, char32_t sign);

// Whole days since a lesson last sent `sign` on day `today`: 0 when never,
// and 0 when the clock now reads before that day.
int days_unheard(const CourseState& state, char32_t sign, int today);

// Whether a lesson on `today` is the day's first: no lesson yet on that day
// nor after it.
bool first_lesson_of_day(const CourseState& state, int today);

// The day of a time as written (2027-01-02T...) counted from 1970-01-01;
// false when it is no date.
bool day_of(std::string_view when, int& day);

// The course's file in the folder of `history_path` (a path of either
// system's separators); false when it does not fit in `size` bytes.
bool course_path_beside(std::string_view history_path, char* out, std::size_t size);

}  // namespace dorva

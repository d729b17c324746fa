// Where a course stands, as stats shows it: the lesson, the characters
// learned and the next, the speeds, the minutes practised on each of the
// last days as a chart, each character's recent errors beside its median
// response time in the drills, and the pairs the learner confuses most.
#pragma once

#include "marking/course_state.h"
#include "marking/drill_record.h"
#include "marking/text_out.h"

namespace dorva {

inline constexpr int DEFAULT_GOAL_MS = 1000;
inline constexpr int SHOWN_PAIRS = 5;
inline constexpr int ERROR_WINDOW = 30;  // a character's errors over its last this many sendings

// The lessons' time on each day of the chart, from course.tsv read a piece
// at a time: a lesson takes about as long as its characters at its
// effective speed (five characters a word).
struct LessonDays {
  int today;
  long long day_ms[CHART_DAYS];
  LinePieces<COURSE_LINE_BYTES> pieces;
};

void start_lesson_days(LessonDays& out, int today);
void add_lesson_day_bytes(LessonDays& out, std::string_view bytes);
void end_lesson_days(LessonDays& out);

struct CourseProgress {
  const CourseState* course;
  const LessonDays* lessons;
  const DrillRecord* drills;
  int goal_ms;  // a median response time above it is marked
};

// Whether there is a course to show: a lesson or a drill kept.
bool course_started(const CourseProgress& progress);

// The section in the sheet's language; with `blocks`, the chart of Unicode
// block characters (eighths), else of '#'.
void write_course_picture(const CourseProgress& progress, bool blocks, TextOut& out);

// The same as one JSON object, keys in English.
void write_course_json(const CourseProgress& progress, TextOut& out);

}  // namespace dorva

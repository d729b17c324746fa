/*
 * Builds course lines with the real writer, reads them back and checks the state that results. The
 * helpers fill a lesson, a turn or an exam with fixed counts and return its tab-separated line;
 * the tests join such lines into one text, since the state depends on their order, and hand it to
 * read_course_state. That call starts the state afresh, so one static state can serve several
 * reads. The same text can be read in pieces through start_course_state, add_course_bytes and
 * end_course_state, in that order. Counting days and finding the course file's path are checked on
 * their own.
 */
#include "marking/course_state.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

// The mark is static, so it is cleared first, or an earlier call's counts would stay in it. M's
// two error counts, 1 and 1, are written as one sum, M:20:2, and the lesson's errors are those 2
// plus k_errors: with k_errors 3 the line holds 5 errors in 30 + 20 = 50 characters.
std::string lesson_line(const char* when, int lesson, int learned, GateDecision decision, int k_errors = 0) {
  static CopyMark mark;
  mark = CopyMark{};
  mark.character_count = 2;
  mark.characters[0] = CharacterErrors{U'K', 30, k_errors, 0};
  mark.characters[1] = CharacterErrors{U'M', 20, 1, 1};
  mark.confusion_count = 1;
  mark.confusions[0] = Confusion{U'M', U'K', 1};
  CourseOrder order{};
  koch_order(order);
  char bytes[1024];
  TextOut out{bytes, sizeof bytes};
  write_course_line(CourseLesson{when, lesson, learned, 20, 10, 50, 2 + k_errors, decision}, mark, order, out);
  return std::string(out.text());
}

TEST(CourseState, AWrittenLineReadsBack) {
  std::string line = lesson_line("2027-01-02T18:30:00", 1, 2, GateDecision::ADD_NEXT, 3);
  EXPECT_EQ(line,
            "2027-01-02T18:30:00\t1\t2\t20\t10\t50\t5\tadd\tK:30:3 M:20:2\tM>K:1\t"
            "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X\n");
  static CourseState state;
  read_course_state(line, state);
  EXPECT_EQ(state.lessons, 1);
  EXPECT_EQ(state.damaged, 0);
  EXPECT_EQ(state.last.when, "2027-01-02T18:30:00");
  EXPECT_EQ(state.last.lesson, 1);
  EXPECT_EQ(state.last.character_wpm, 20);
  EXPECT_EQ(state.last.wpm, 10);
  EXPECT_EQ(state.last.errors, 5);
  EXPECT_EQ(state.order.count, 41);
  // Days run from 1970-01-01 as day 0, and the time of day plays no part.
  EXPECT_EQ(state.latest_day, 20820);
  ASSERT_EQ(state.sign_count, 2);
  const CourseSign* m = course_sign(state, U'M');
  ASSERT_NE(m, nullptr);
  // M was sent only 20 times, fewer than the 30 asked for, so its whole record answers.
  EXPECT_EQ(recent_evidence(m->record, 30).errors, 2);
  EXPECT_EQ(m->last_day, 20820);
  ASSERT_EQ(state.pair_count, 1);
  EXPECT_EQ(state.pairs[0].sent, U'M');
  EXPECT_EQ(state.pairs[0].taken_for, U'K');
  EXPECT_EQ(next_learned(state), 3);  // the gate added one
}

TEST(CourseState, TheLessonsAddUp) {
  static CourseState state;
  // An empty text is a course not yet begun: it starts with two characters, and no day has had a
  // lesson.
  read_course_state("", state);
  EXPECT_EQ(next_learned(state), 2);
  EXPECT_TRUE(first_lesson_of_day(state, 20820));

  // Each lesson sends K 30 times and takes M for K once, so three lessons give the pair a count of
  // 3. Only the first holds errors on K, which shows whether old sendings leave the window of 60.
  std::string text = lesson_line("2027-01-02T18:00:00", 1, 2, GateDecision::STAY, 10) +
                     lesson_line("2027-01-02T18:10:00", 2, 2, GateDecision::ADD_NEXT) +
                     lesson_line("2027-01-03T09:00:00", 3, 3, GateDecision::PRACTISE_WEAK);
  read_course_state(text, state);
  EXPECT_EQ(state.lessons, 3);
  EXPECT_EQ(next_learned(state), 3);  // practising a weak one adds none
  EXPECT_EQ(state.pairs[0].count, 3);
  Evidence k = recent_evidence(course_sign(state, U'K')->record, 60);
  EXPECT_EQ(k.sent, 60);
  EXPECT_EQ(k.errors, 0);  // the newest 60 sendings, the first lesson's left out
  EXPECT_FALSE(first_lesson_of_day(state, 20821));
  EXPECT_TRUE(first_lesson_of_day(state, 20822));
  // K was last sent on day 20821, and 20826 - 20821 = 5.
  EXPECT_EQ(days_unheard(state, U'K', 20826), 5);
  EXPECT_EQ(days_unheard(state, U'X', 20826), 0);  // never sent

  // Read a byte at a time, the same.
  static CourseState pieces;
  start_course_state(pieces);
  // Each view covers the loop's own char, which the next turn overwrites, so the reader has to
  // keep an unfinished line itself.
  for (char c : text) add_course_bytes(pieces, std::string_view(&c, 1));
  end_course_state(pieces);
  EXPECT_EQ(pieces.lessons, 3);
  EXPECT_EQ(pieces.pairs[0].count, 3);
  EXPECT_EQ(pieces.last.when, "2027-01-03T09:00:00");

  // The last lesson of the order learned: no more to add.
  read_course_state(lesson_line("2027-01-04T09:00:00", 60, 41, GateDecision::ADD_NEXT), state);
  // The order holds 41 characters, which caps the count even though this lesson's decision was to
  // add one.
  EXPECT_EQ(next_learned(state), 41);
}

// A turn is written in the same fields as a lesson, with the speeds, characters and errors at 0
// and the signs and pairs empty. It still carries a lesson number, a count learned and the order.
std::string turn_line(const char* when, CourseTurn turn, int lesson, int learned) {
  CourseOrder order{};
  koch_order(order);
  char bytes[256];
  TextOut out{bytes, sizeof bytes};
  write_course_turn(when, turn, lesson, learned, order, out);
  return std::string(out.text());
}

TEST(CourseState, ATurnMovesTheCourseWithoutALesson) {
  const std::string two = lesson_line("2027-01-02T18:00:00", 1, 2, GateDecision::ADD_NEXT) +
                          lesson_line("2027-01-02T18:10:00", 2, 3, GateDecision::STAY, 10);
  std::string from = turn_line("2027-01-03T09:00:00", CourseTurn::FROM, 2, 7);
  EXPECT_EQ(from, "2027-01-03T09:00:00\t2\t7\t0\t0\t0\t0\tfrom\t\t\tKMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X\n");
  static CourseState state;
  read_course_state(two + from, state);
  EXPECT_EQ(state.damaged, 0);
  // The turn's own 7 replaces the 3 that the lessons had reached.
  EXPECT_EQ(next_learned(state), 7);
  EXPECT_EQ(state.last.lesson, 2);                                              // the next lesson is the third
  EXPECT_EQ(recent_evidence(course_sign(state, U'K')->record, 60).errors, 10);  // the evidence kept
  EXPECT_TRUE(first_lesson_of_day(state, 20821));                               // no lesson on the turn's day

  // A restart drops the lessons, signs and pairs read so far but keeps the lesson number, where
  // FROM keeps the evidence as well.
  read_course_state(two + from + turn_line("2027-01-03T09:05:00", CourseTurn::RESTART, 2, 2), state);
  EXPECT_EQ(state.damaged, 0);
  EXPECT_EQ(state.lessons, 0);
  EXPECT_EQ(state.last.lesson, 2);  // numbered on, so no kept text is replaced
  EXPECT_EQ(next_learned(state), 2);
  EXPECT_EQ(state.sign_count, 0);
  EXPECT_EQ(state.pair_count, 0);

  // A turn that holds what only a lesson holds is damaged.
  std::string with_signs = from;
  // Puts a sign record into the empty field after the turn's word, so the number of fields stays
  // right and only the content is wrong.
  with_signs.replace(with_signs.find("from\t\t"), 6, "from\tK:1:0\t");
  read_course_state(two + with_signs, state);
  EXPECT_EQ(state.damaged, 1);
  // The damaged turn has no effect: the count stays at the second lesson's 3 and does not move to
  // 7.
  EXPECT_EQ(next_learned(state), 3);
}

// Writes an exam of 240 characters over the whole order, with 12 errors when passed and 13 when
// failed. The mark is empty, so the exam brings no signs or pairs.
std::string exam_line(const char* when, int lesson, bool passed) {
  static CopyMark mark;
  mark = CopyMark{};
  CourseOrder order{};
  koch_order(order);
  char bytes[512];
  TextOut out{bytes, sizeof bytes};
  CourseLesson exam{
      when, lesson, 41, 20, 8, 240, passed ? 12 : 13, passed ? GateDecision::ADD_NEXT : GateDecision::STAY, true};
  write_course_line(exam, mark, order, out);
  return std::string(out.text());
}

TEST(CourseState, AfterTheLastCharacterTheSpeedRisesThenTheExamEnds) {
  std::string text = lesson_line("2027-03-01T09:00:00", 40, 41, GateDecision::STAY) +
                     lesson_line("2027-03-02T09:00:00", 41, 41, GateDecision::ADD_NEXT);
  static CourseState state;
  read_course_state(text, state);
  EXPECT_TRUE(state.all_learned);
  EXPECT_EQ(state.speed_passed, 0);  // the lesson that added the last is no speed lesson
  text += lesson_line("2027-03-03T09:00:00", 42, 41, GateDecision::ADD_NEXT) +
          lesson_line("2027-03-03T09:10:00", 43, 41, GateDecision::STAY) +
          lesson_line("2027-03-04T09:00:00", 44, 41, GateDecision::PRACTISE_WEAK) +
          lesson_line("2027-03-04T09:10:00", 45, 41, GateDecision::ADD_NEXT);
  read_course_state(text, state);
  // Lessons 42 and 45 pass a speed each; staying and practising a weak character leave the count
  // as it is, without setting it back.
  EXPECT_EQ(state.speed_passed, 2);
  std::string failed = exam_line("2027-03-05T09:00:00", 46, false);
  EXPECT_NE(failed.find("\t240\t13\tfailed\t"), std::string::npos) << failed;
  read_course_state(text + failed, state);
  EXPECT_EQ(state.exams, 1);
  EXPECT_FALSE(state.ended);
  EXPECT_EQ(state.speed_passed, 2);  // an exam moves no speed
  read_course_state(text + failed + exam_line("2027-03-06T09:00:00", 47, true), state);
  EXPECT_EQ(state.damaged, 0);
  EXPECT_EQ(state.exams, 2);
  EXPECT_TRUE(state.ended);
  EXPECT_TRUE(state.last.exam);

  // Any turn takes the course up again.
  read_course_state(text + failed + exam_line("2027-03-06T09:00:00", 47, true) +
                        turn_line("2027-03-07T09:00:00", CourseTurn::FROM, 47, 41),
                    state);
  // The turn comes after a passed exam and names all 41 characters, yet the end, the full order
  // and the speeds passed are all cleared.
  EXPECT_FALSE(state.ended);
  EXPECT_FALSE(state.all_learned);
  EXPECT_EQ(state.speed_passed, 0);
}

TEST(CourseState, ADamagedLineIsSkippedAndNoted) {
  const std::string good = lesson_line("2027-01-02T18:00:00", 1, 2, GateDecision::ADD_NEXT);
  const std::string body = good.substr(0, good.size() - 1);
  const std::string later = body + "\tof a later dorva\n";
  const std::string crlf = body + "\r\n";
  // Changes the first match only and leaves good untouched, so each case differs from a valid line
  // in one place.
  auto replace = [&good](std::string_view from, std::string_view to) {
    std::size_t at = good.find(from);
    return good.substr(0, at) + std::string(to) + good.substr(at + from.size());
  };
  struct Case {
    std::string line;
    bool reads;
  };
  // Further fields and a carriage return before the newline are accepted. The other cases each
  // break one rule: with 50 characters turned into 1, for example, the line's 2 errors no longer
  // fit.
  const Case cases[] = {
      {later, true},
      {crlf, true},
      {replace("\tadd\t", "\tmaybe\t"), false},
      {replace("2027-01-02", "2027-02-30"), false},
      {replace("T18:00:00", "T18:00"), false},
      {replace("\t50\t", "\t1\t"), false},         // more errors than characters
      {replace("\t2\t20\t", "\t1\t20\t"), false},  // fewer than the first lesson's two
      {replace("K:30:0", "K:30:31"), false},
      {replace("M>K:1", "M>K"), false},
      {replace("KMURES", "KMUREK"), false},              // an order with a character twice
      {good.substr(0, good.rfind('\t')) + "\n", false},  // a field short
      {std::string(COURSE_LINE_BYTES + 10, 'x') + "\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 120));
    // Static, so it carries over from case to case; the counts below hold because every read
    // clears it.
    static CourseState state;
    // The doubtful line stands between two good ones, so the test also shows that reading goes on
    // after it, even after a line longer than COURSE_LINE_BYTES.
    read_course_state(good + c.line + lesson_line("2027-01-03T18:00:00", 3, 3, GateDecision::STAY), state);
    EXPECT_EQ(state.lessons, c.reads ? 3 : 2);
    EXPECT_EQ(state.damaged, c.reads ? 0 : 1);
    if (!c.reads) {
      // Lines are numbered from 1.
      EXPECT_EQ(state.damaged_line[0], 2);
    }
    // What a damaged line held is not counted.
    EXPECT_EQ(state.pairs[0].count, c.reads ? 3 : 2);
    EXPECT_EQ(state.last.lesson, 3);
  }
}

TEST(CourseState, AClockGoingBackMovesNoDayBack) {
  static CourseState state;
  read_course_state(lesson_line("2027-01-10T18:00:00", 1, 2, GateDecision::STAY) +
                        lesson_line("2027-01-08T18:00:00", 2, 2, GateDecision::ADD_NEXT),
                    state);
  EXPECT_EQ(state.lessons, 2);
  EXPECT_EQ(state.backwards, 1);
  EXPECT_EQ(next_learned(state), 3);  // lessons go in the order written
  int tenth = 0;
  ASSERT_TRUE(day_of("2027-01-10", tenth));
  EXPECT_EQ(state.latest_day, tenth);
  // K was sent on the 8th too, in the later line, but its day keeps the latest date seen.
  EXPECT_EQ(course_sign(state, U'K')->last_day, tenth);
  // Today, as the clock now reads, is before the last lesson: not a new day, nothing away.
  EXPECT_FALSE(first_lesson_of_day(state, tenth - 2));
  EXPECT_EQ(days_unheard(state, U'K', tenth - 2), 0);
  EXPECT_EQ(days_unheard(state, U'K', tenth + 4), 4);
}

TEST(CourseState, DaysAreCountedFrom1970) {
  struct Case {
    const char* when;
    bool reads;
    int day;
  };
  // A date may stand alone or have a time after it, and days before 1970 are negative. The year
  // 2000 was a leap year and 2100 is not, so 2100-02-29 is refused, as are year 0, month 13, day 0
  // and a one-digit day.
  const Case cases[] = {
      {"1970-01-01", true, 0},       {"2000-03-01T00:00:00", true, 11017},
      {"2024-02-29", true, 19782},   {"2027-01-02T18:30:00", true, 20820},
      {"0001-01-01", true, -719162}, {"9999-12-31", true, 2932896},
      {"2023-02-29", false, 0},      {"2100-02-29", false, 0},
      {"2027-13-01", false, 0},      {"2027-01-00", false, 0},
      {"0000-03-01", false, 0},      {"2027/01/02", false, 0},
      {"2027-01-2", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    int day = 12345;
    ASSERT_EQ(day_of(c.when, day), c.reads);
    if (c.reads) {
      EXPECT_EQ(day, c.day);
    }
  }
}

TEST(CourseState, TheFileIsBesideTheHistory) {
  char path[64];
  ASSERT_TRUE(course_path_beside("/home/ada/.local/share/dorva/history.tsv", path, sizeof path));
  EXPECT_STREQ(path, "/home/ada/.local/share/dorva/course.tsv");
  // A backslash ends the folder as a slash does, and a bare file name gives a bare file name.
  ASSERT_TRUE(course_path_beside("C:\\Users\\Ada\\AppData\\Roaming\\dorva\\history.tsv", path, sizeof path));
  EXPECT_STREQ(path, "C:\\Users\\Ada\\AppData\\Roaming\\dorva\\course.tsv");
  ASSERT_TRUE(course_path_beside("history.tsv", path, sizeof path));
  EXPECT_STREQ(path, "course.tsv");
  char small[16];
  // The result would be /a/b/c/course.tsv, 17 characters and the closing zero, too long for 16
  // bytes; /a/course.tsv needs 14 and fits.
  EXPECT_FALSE(course_path_beside("/a/b/c/history.tsv", small, sizeof small));
  EXPECT_TRUE(course_path_beside("/a/history.tsv", small, sizeof small));
  EXPECT_STREQ(small, "/a/course.tsv");
}

}  // namespace
}  // namespace dorva

/*
 * Gathers the stored progress and shows it on standard output, as a picture in text or, with
 * --json, as one JSON object. stats_command reads the history, then the course's state and the
 * drills beside it, through one shared buffer, and hands each piece to a small callback that feeds
 * the records. A record is started before its read, ended after it, and only then shown. The
 * output is built whole in memory, so trouble with a file ends the command before standard output
 * gets anything.
 */
#include "commands/stats.h"

#include <cstdio>
#include <cstring>

#include "commands/error_line.h"
#include "commands/mark_output.h"
#include "marking/course_progress.h"
#include "marking/progress.h"
#include "marking/progress_json.h"
#include "marking/progress_picture.h"
#include "marking/text_out.h"
#include "platform/files/history_store.h"
#include "platform/process/clock.h"
#include "platform/terminal/sheet_output.h"
#include "platform/text/block_characters.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

constexpr const char* USAGE = tr_noop(
    "Usage: dorva stats [--json] [--goal-ms N]\n"
    "Shows the progress kept in the history of marks that 'dorva check' and\n"
    "'dorva copy' add to: the errors of the last marks, the characters from weakest\n"
    "to strongest, and a set to practise next in the learning mode. Once a course\n"
    "has begun, also where it stands: its lesson, the characters learned and the\n"
    "next, the speeds, the minutes practised a day, each character's errors and\n"
    "median response time in the drills, and the pairs most confused.\n"
    "\n"
    "  --json       the progress as one JSON object\n"
    "  --goal-ms N  mark the response times over N ms, 1 to 99999 (1000)\n"
    "\n"
    "Exit status: 0 shown, 2 trouble (the history not read), 130 break key.\n");

// The history is read this much at a time, whatever its length.
constexpr std::size_t HISTORY_PIECE_BYTES = 1 << 16;

// Two 64 KiB buffers and the records: static storage keeps them off the stack. The three reads use
// `piece` one after the other, so its bytes do not outlast the read that filled it.
struct StatsState {
  char piece[HISTORY_PIECE_BYTES];
  Progress progress;
  CourseState course;
  LessonDays lessons;
  DrillRecord drills;
  char output[1 << 16];
};

// Made at the first use, so that no other run builds it.
StatsState& stats_state() {
  static StatsState state;
  return state;
}

void take_piece(void* reader, std::string_view piece) { add_history_bytes(*static_cast<Progress*>(reader), piece); }

// The course's file feeds two records in one pass, so this callback gets the whole StatsState and
// not a single record.
void take_course_piece(void* reader, std::string_view piece) {
  StatsState& state = *static_cast<StatsState*>(reader);
  add_course_bytes(state.course, piece);
  add_lesson_day_bytes(state.lessons, piece);
}

void take_drill_piece(void* reader, std::string_view piece) {
  add_drill_bytes(*static_cast<DrillRecord*>(reader), piece);
}

// Today as the course's lines count their days; 0 when the clock says nothing.
int today() {
  char date[11] = "";
  local_timestamp(date, sizeof date);
  int day = 0;
  return day_of(date, day) ? day : 0;
}

// The file `name` in the history's folder.
HistoryPath beside_history(const HistoryPath& where, std::string_view name) {
  HistoryPath out{};
  if (!where.ok || !course_path_beside(where.path, out.path, sizeof out.path)) return out;
  // course_path_beside has left a path that ends in COURSE_FILE_NAME, so taking that name's length
  // off leaves the folder part. A path of 40 bytes with a name of 10 gives 30, and `name` is then
  // written from byte 30 on.
  std::size_t folder = std::strlen(out.path) - COURSE_FILE_NAME.size();
  // The >= keeps a byte for the NUL, which also cuts off the old name's tail when `name` is
  // shorter.
  if (folder + name.size() >= sizeof out.path) return out;
  std::memcpy(out.path + folder, name.data(), name.size());
  out.path[folder + name.size()] = '\0';
  out.ok = true;
  return out;
}

// `format` must hold one %d for the line number. Only the first `noted` lines are named, while
// `count` may be larger: with 8 damaged and 5 noted, five lines are named and the last message
// says 3 more.
void note_lines(const char* format, const int* lines, int count, int noted) {
  for (int i = 0; i < count && i < noted; ++i) {
    char text[160];
    std::snprintf(text, sizeof text, format, lines[i]);
    complain("stats", text);
  }
  if (count > noted) {
    char text[120];
    std::snprintf(text, sizeof text, tr("%d more damaged lines are skipped"), count - noted);
    complain("stats", text);
  }
}

void note_damaged(const Progress& progress) {
  for (int i = 0; i < progress.damaged && i < NOTED_DAMAGED_LINES; ++i) {
    char text[120];
    std::snprintf(text, sizeof text, tr("line %d of the history cannot be read; it is skipped"),
                  progress.damaged_line[i]);
    complain("stats", text);
  }
  if (progress.damaged > NOTED_DAMAGED_LINES) {
    char text[120];
    std::snprintf(text, sizeof text, tr("%d more damaged lines are skipped"), progress.damaged - NOTED_DAMAGED_LINES);
    complain("stats", text);
  }
}

// "the history 'PATH' cannot be read: REASON", as check says of its texts.
void complain_unread(const HistoryPath& where, const char* reason, const char* what = nullptr) {
  char text[600];
  // One byte stays out of the TextOut's reach for the NUL set below.
  TextOut line{text, sizeof text - 1};
  put(line, what != nullptr ? what : tr("the history '"));
  put_shown_name(line, where.path, 300);
  put(line, tr("' cannot be read: "));
  put(line, reason);
  text[line.length] = '\0';
  complain("stats", text);
}

// The JSON form keeps the object's members with empty values, and ends in "}\n" because
// stats_command cuts those two bytes off when a course has begun.
void put_no_history(const HistoryPath& where, bool json, TextOut& out) {
  if (json) {
    put(out, "{\"marks\":0,\"damaged_lines\":0,\"recent\":[],\"characters\":[],\"learning_set\":\"\"}\n");
    return;
  }
  put(out, tr_sheet("No marks in the history yet"));
  if (where.ok) {
    put(out, " (");
    put_shown_name(out, where.path, 60);
    put(out, ")");
  }
  put(out, tr_sheet(".\nTo begin: write a file with dorva, listen to it and copy it on paper,\n"
                    "then mark the copy with  dorva check EXAM copy.txt\n"
                    "or copy at the keyboard with  dorva copy EXAM\n"));
}

}  // namespace

int stats_command(int argc, const char* const* argv) {
  StatsState& state = stats_state();
  bool json = false;
  unsigned goal_ms = DEFAULT_GOAL_MS;
  enum { GOAL_MS = 100 };
  constexpr OptionEntry STATS_OPTIONS[] = {JSON_OPTION, {"--goal-ms", OptionValue::REQUIRED, GOAL_MS}};
  Refusal why{};
  auto take = [&json, &goal_ms](const OptionItem& item, Refusal& refusal) {
    if (item.kind == OptionItemKind::OPTION && item.option == GOAL_MS) {
      return read_number_value(item, 1, MAX_RESPONSE_MS, goal_ms, refusal);
    }
    // Any option but --goal-ms counts as --json here, so a new entry in STATS_OPTIONS needs its
    // own test above this line. The assignment's value, true, says the item was taken.
    if (item.kind == OptionItemKind::OPTION) return json = true;
    say_refusal(refusal, tr("unexpected argument '%s'"), item.value);
    return false;
  };
  switch (read_command_line(argc, argv, STATS_OPTIONS, why, take)) {
    case ArgumentsRead::HELP: std::fputs(tr(USAGE), stdout); return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
    case ArgumentsRead::REFUSED: return refuse_line("stats", why.text);
    case ArgumentsRead::RUN: break;
  }
  HistoryPath where = find_history(MissingDirectory::LEAVE);
  // Stays NO_HISTORY when no path was found, which then goes the same way as a history not there
  // yet. state.progress is not started in that case, so `found` has to be tested before its
  // fields.
  HistoryRead read = HistoryRead::NO_HISTORY;
  if (where.ok) {
    char reason[200] = "";
    start_progress(state.progress);
    read = read_history(where, state.piece, sizeof state.piece, take_piece, &state.progress, reason, sizeof reason);
    if (read == HistoryRead::TROUBLE) {
      complain_unread(where, reason);
      return STATUS_TROUBLE;
    }
    end_progress(state.progress);
  }
  bool found = read == HistoryRead::READ;
  if (found) note_damaged(state.progress);
  // The course's state and the drills, beside the history.
  int day = today();
  // These are started even when there is no file to read, so that ending and showing them below
  // works on fresh records.
  start_course_state(state.course);
  start_lesson_days(state.lessons, day);
  start_drill_record(state.drills, day);
  HistoryPath course = beside_history(where, COURSE_FILE_NAME);
  HistoryPath drills = beside_history(where, DRILL_FILE_NAME);
  char reason[200] = "";
  // A missing file is no trouble: only TROUBLE ends the command, and the records otherwise stay as
  // started.
  if (course.ok && read_history(course, state.piece, sizeof state.piece, take_course_piece, &state, reason,
                                sizeof reason) == HistoryRead::TROUBLE) {
    complain_unread(course, reason, tr("the course's state '"));
    return STATUS_TROUBLE;
  }
  if (drills.ok && read_history(drills, state.piece, sizeof state.piece, take_drill_piece, &state.drills, reason,
                                sizeof reason) == HistoryRead::TROUBLE) {
    complain_unread(drills, reason, tr("the drills '"));
    return STATUS_TROUBLE;
  }
  end_course_state(state.course);
  end_lesson_days(state.lessons);
  end_drill_record(state.drills);
  note_lines(tr("line %d of the course's state cannot be read; it is skipped"), state.course.damaged_line,
             state.course.damaged, NOTED_DAMAGED_COURSE_LINES);
  note_lines(tr("line %d of the drills cannot be read; it is skipped"), state.drills.damaged_line, state.drills.damaged,
             NOTED_DAMAGED_DRILL_LINES);
  CourseProgress standing{&state.course, &state.lessons, &state.drills, static_cast<int>(goal_ms)};
  bool course_begun = course_started(standing);

  TextOut out{state.output, sizeof state.output};
  // A history can hold drills and no marks: with marks 0 and drills 3 the plain form is
  // put_drill_line alone, while --json still writes the progress object.
  if (!found || (state.progress.marks == 0 && state.progress.drills == 0)) {
    put_no_history(where, json, out);
  } else if (state.progress.marks == 0 && !json) {
    put_drill_line(state.progress, out);
  } else if (json) {
    write_progress_json(state.progress, out);
  } else {
    write_progress_picture(state.progress, block_characters_shown(), out);
  }
  if (course_begun && json) {
    // The course goes in as one more member of the object.
    if (out.length >= 2) out.length -= 2;  // its "}\n"
    // An object that ended in "learning_set":""} and a newline has lost the brace and the newline
    // by now, so the course follows its last member and the brace comes back after it.
    // write_progress_json has to end its object in the same two bytes.
    put(out, ",\"course\":");
    write_course_json(standing, out);
    put(out, "}\n");
  } else if (course_begun) {
    put_char(out, '\n');
    write_course_picture(standing, block_characters_shown(), out);
  }
  if (!show_standard_output(out.text())) {
    complain("stats", tr("standard output cannot be written"));
    return STATUS_TROUBLE;
  }
  return 0;
}

}  // namespace dorva

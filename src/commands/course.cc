/*
 * Gives one lesson of a Morse course per run, or turns the course to another place in its order.
 * course_command reads the state file kept beside the history, works out the lesson's number,
 * characters and speeds, and draws a text from the evidence of past lessons. The text goes into
 * the marking work shared with take_copy, which sends it and takes the copy. The marked copy then
 * meets a gate that decides what comes next. The lesson's line is appended last, after the sheet,
 * so a copy broken off leaves the state unchanged.
 */
#include "commands/course.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "commands/copy_screen.h"
#include "commands/copy_take.h"
#include "commands/course_drill.h"
#include "commands/error_line.h"
#include "commands/exit_status.h"
#include "commands/mark_output.h"
#include "commands/play_options.h"
#include "generation/group_text.h"
#include "marking/copy_reader.h"
#include "marking/course_draw.h"
#include "marking/course_exam.h"
#include "marking/course_gate.h"
#include "marking/course_order.h"
#include "marking/course_state.h"
#include "marking/exam_rules.h"
#include "marking/marking_work.h"
#include "marking/practice_text.h"
#include "marking/text_out.h"
#include "morse/morse_timing.h"
#include "platform/files/history_store.h"
#include "platform/files/input_file.h"
#include "platform/files/output_file.h"
#include "platform/process/clock.h"
#include "platform/terminal/closing_key.h"
#include "platform/text/language.h"
#include "platform/text/utf8.h"
#include "services/seeded_random.h"

namespace dorva {
namespace {

// Marked for translation here and translated where course_command prints it. The defaults and
// ranges are written out by hand: 10 for --farnsworth repeats DEFAULT_COURSE_EFFECTIVE_WPM, 3 for
// --minutes the initialiser in CourseArguments, 30 its MAX_MINUTES, so a change there must be made
// here and in the translations too.
constexpr const char* USAGE = tr_noop(
    // Shown as it is, not a printf format. xgettext:no-c-format
    "Usage: dorva course [--wpm N] [--farnsworth N] [--tone HZ] [--volume DB]\n"
    "                    [--minutes N] [--order FILE] [--seed N] [--lesson-out FILE]\n"
    "                    [GATE OPTIONS] [--no-history]\n"
    "       dorva course --restart | --from CHAR [--order FILE] [--yes]\n"
    "Gives the next lesson of the course: groups of five of the characters learned\n"
    "so far, sent as Morse code while you type your copy as in 'dorva copy', then\n"
    "marked. A new character comes when the lesson's errors are few and the newest\n"
    "character was copied right often enough; a character learned before that\n"
    "slips is practised first. The course is kept beside the history of marks.\n"
    "\n"
    "  --wpm N          character speed, 5 to 60 (20)\n"
    "  --farnsworth N   effective speed, 5 to the character speed (10)\n"
    "  --tone HZ        tone in Hz, 300 to 1500 (600)\n"
    "  --volume DB      the tone's peak in dB below full scale, 0 to 60 (6)\n"
    "  --minutes N      the lesson's length in minutes, 1 to 30 (3)\n"
    "  --order FILE     the characters' order from the first line of FILE\n"
    "                   (by default the Koch order of 41 characters)\n"
    "  --seed N         the seed of the lesson's draw and of its band's\n"
    "                   conditions (by default a new one)\n"
    "  --lesson-out FILE  write the lesson's text to FILE as it starts\n"
    "  --exam-wpm N     the exam copy's effective speed (8, 40 characters a\n"
    "                   minute)\n"
    "  --exam-rules NAME  the receiving test's rule that marks the exam copy:\n"
    "                   it (the default), fcc1, fcc13, fcc20, rsgb or nzart\n"
    "  --no-history     add no line to the history of marks\n"
    "  --restart        start the course again from its first two characters\n"
    "  --from CHAR      go on (or back) to the lessons that add CHAR\n"
    "  --yes            no question before --restart or --from (needed when\n"
    "                   standard input is piped)\n"
    "  --snr DB, --band HZ, --qsb DB, --qsb-rate HZ, --qrn LEVEL, --qrm N,\n"
    "  --fist PERCENT, --weight R\n"
    "                   the band's conditions, as 'dorva play --help' says\n"
    "\n"
    "Gate options, in per cent or sendings:\n"
    "  --lesson-errors N    the lesson's errors at most N % (10)\n"
    "  --newest-right N     the newest character right at least N % (90) ...\n"
    "  --newest-sendings N  ... over at least N sendings (10)\n"
    "  --weak-errors N      a learned character wrong more than N % (20) ...\n"
    "  --weak-window N      ... of its last N sendings is practised first (30)\n"
    "\n"
    "Exit status: 0 the next character comes (or the speed rises, or the exam is\n"
    "passed, or the course turned), 1 not yet (or the turn not confirmed),\n"
    "2 trouble, 3 no lesson due (the course is complete), 130 break key.\n");

// Used when no effective speed was given, and lowered to --wpm when that is slower: --wpm 8 alone
// gives 8, not 10.
constexpr unsigned DEFAULT_COURSE_EFFECTIVE_WPM = 10;
constexpr unsigned MAX_MINUTES = 30;
// A lesson stays within what the marking takes: 1024 characters outside blanks.
constexpr int MAX_LESSON_GROUPS = 200;
// Room for the longest lesson: 200 groups of five signs at up to four UTF-8 bytes, each group with
// its space, make 4200 bytes; 40 line breaks add 80 and the header 9.
constexpr std::size_t LESSON_TEXT_BYTES = 8192;
// A day's first lesson starts with this many groups of what was learned.
constexpr int REVIEW_GROUPS = 5;
// The course's state is read this much at a time, however long it grows.
constexpr std::size_t STATE_PIECE_BYTES = 1 << 16;

// Numbered from 200 to stay apart from the ids of the shared sound and mark options.
// take_course_option tries these first, so a shared option with one of these numbers would be
// taken for the course's.
enum CourseOptionId {
  COURSE_MINUTES = 200,
  COURSE_ORDER,
  COURSE_SEED,
  COURSE_LESSON_OUT,
  COURSE_LESSON_ERRORS,
  COURSE_NEWEST_RIGHT,
  COURSE_NEWEST_SENDINGS,
  COURSE_WEAK_ERRORS,
  COURSE_WEAK_WINDOW,
  COURSE_RESTART,
  COURSE_FROM,
  COURSE_YES,
  COURSE_EXAM_WPM,
  COURSE_EXAM_RULES,
};

// The shared entries and the course's own in one table for read_command_line. A new option of the
// course needs an id above, an entry here, a case in take_course_option and its words in USAGE.
constexpr OptionEntry COURSE_OPTIONS[] = {
    WPM_OPTION,
    FARNSWORTH_OPTION,
    TONE_OPTION,
    VOLUME_OPTION,
    SNR_OPTION,
    BAND_OPTION,
    QSB_OPTION,
    QSB_RATE_OPTION,
    QRN_OPTION,
    QRM_OPTION,
    FIST_OPTION,
    WEIGHT_OPTION,
    NO_HISTORY_OPTION,
    {"--minutes", OptionValue::REQUIRED, COURSE_MINUTES},
    {"--order", OptionValue::REQUIRED, COURSE_ORDER},
    {"--seed", OptionValue::REQUIRED, COURSE_SEED},
    {"--lesson-out", OptionValue::REQUIRED, COURSE_LESSON_OUT},
    {"--lesson-errors", OptionValue::REQUIRED, COURSE_LESSON_ERRORS},
    {"--newest-right", OptionValue::REQUIRED, COURSE_NEWEST_RIGHT},
    {"--newest-sendings", OptionValue::REQUIRED, COURSE_NEWEST_SENDINGS},
    {"--weak-errors", OptionValue::REQUIRED, COURSE_WEAK_ERRORS},
    {"--weak-window", OptionValue::REQUIRED, COURSE_WEAK_WINDOW},
    {"--restart", OptionValue::NONE, COURSE_RESTART},
    {"--from", OptionValue::REQUIRED, COURSE_FROM},
    {"--yes", OptionValue::NONE, COURSE_YES},
    {"--exam-wpm", OptionValue::REQUIRED, COURSE_EXAM_WPM},
    {"--exam-rules", OptionValue::REQUIRED, COURSE_EXAM_RULES},
};

// Derives from both sets of shared options so that the one object can be handed to
// take_sound_option, finish_sound_options and take_mark_option as it is, and copied into a
// lesson's SoundOptions.
struct CourseArguments : SoundOptions, MarkOptions {
  unsigned minutes = 3;
  const char* order_file = nullptr;
  const char* lesson_out = nullptr;
  // Kept apart from the number because 0 is a seed that may be given.
  bool seeded = false;
  unsigned seed = 0;
  GateRules gate;
  bool restart = false;
  bool from = false;
  // Read only when `from` is set; already in upper case, as the order is searched by exact sign.
  char32_t from_sign = 0;
  bool yes = false;
  unsigned exam_wpm = DEFAULT_EXAM_WPM;
  const ExamRule* exam_rule = find_exam_rule("it");
};

// --from's value: one character, a letter in either case.
bool take_from_sign(const OptionItem& item, CourseArguments& out, Refusal& why) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(item.value);
  int length = static_cast<int>(std::strlen(item.value));
  // A UTF-8 character takes at most four bytes, so no more are read. The value is one character
  // when that read uses up its whole length: 'K' reads 1 of 1 and passes, 'KM' reads 1 of 2 and is
  // refused. An empty value gets length 0 and is refused too.
  Utf8Read read = length > 0 ? utf8_read(bytes, std::min(length, 4)) : Utf8Read{0, false, 0};
  if (read.length == 0 || read.length != length) {
    say_refusal(why, tr("--from wants one character, not '%s'"), item.value);
    return false;
  }
  out.from = true;
  out.from_sign = sign_upper(read.code_point);
  return true;
}

// A gate's number within [low, high].
bool take_gate_number(const OptionItem& item, unsigned low, unsigned high, int& out, Refusal& why) {
  // The number is read as unsigned and narrowed afterwards; the largest bound passed in is 1000,
  // so it fits an int. On a refusal `out` keeps its default.
  unsigned value = 0;
  if (!read_number_value(item, low, high, value, why)) return false;
  out = static_cast<int>(value);
  return true;
}

// Takes one option of the command line into `out`; false with the reason in `why`. The course's
// own ids are settled in the switch, the rest go on to the shared takers below it.
bool take_course_option(const OptionItem& item, CourseArguments& out, Refusal& why) {
  GateRules& gate = out.gate;
  switch (item.option) {
    case COURSE_MINUTES: return read_number_value(item, 1, MAX_MINUTES, out.minutes, why);
    case COURSE_ORDER: out.order_file = item.value; return true;
    case COURSE_SEED:
      if (!read_number_value(item, 0, 4294967295U, out.seed, why)) return false;
      // One seed gives the lesson again, its band's noise and stations too.
      out.seeded = out.seed_given = true;
      // Folds the seed into the band's range of 0 to MAX_BAND_SEED: a seed of MAX_BAND_SEED + 1
      // becomes 0. Different lesson seeds can therefore share one band seed, while the text still
      // uses the full number.
      out.band.seed = out.seed % (MAX_BAND_SEED + 1);
      return true;
    case COURSE_LESSON_OUT: out.lesson_out = item.value; return true;
    case COURSE_LESSON_ERRORS: return take_gate_number(item, 0, 100, gate.lesson_errors_percent, why);
    case COURSE_NEWEST_RIGHT: return take_gate_number(item, 0, 100, gate.newest_right_percent, why);
    case COURSE_NEWEST_SENDINGS: return take_gate_number(item, 1, 1000, gate.newest_sendings, why);
    case COURSE_WEAK_ERRORS: return take_gate_number(item, 0, 100, gate.weak_errors_percent, why);
    case COURSE_WEAK_WINDOW: return take_gate_number(item, 1, 1000, gate.weak_window, why);
    case COURSE_RESTART: out.restart = true; return true;
    case COURSE_FROM: return take_from_sign(item, out, why);
    case COURSE_YES: out.yes = true; return true;
    case COURSE_EXAM_WPM: return read_number_value(item, 5, 60, out.exam_wpm, why);
    case COURSE_EXAM_RULES:
      out.exam_rule = find_exam_rule(item.value);
      if (out.exam_rule != nullptr) return true;
      say_refusal(why, tr("--exam-rules wants it, fcc1, fcc13, fcc20, rsgb or nzart, not '%s'"), item.value);
      return false;
    default: break;
  }
  // The item is shown to both shared takers, and a refusal from either ends the reading. The one
  // that does not know the option must answer with something other than REFUSED, or the other's
  // options would be turned away.
  if (take_sound_option(item, out, why) == SoundOptionTaken::REFUSED) return false;
  return take_mark_option(item, out, why) != MarkOptionTaken::REFUSED;
}

// 0 when read; -1 after --help; else the status.
int read_arguments(int argc, const char* const* argv, CourseArguments& out) {
  // Sets just the sound part to its defaults; the other fields already have theirs from their
  // initialisers. It must come before the command line is read, or it would wipe what was given.
  static_cast<SoundOptions&>(out) = default_sound_options();
  Refusal why{};
  auto take = [&out](const OptionItem& item, Refusal& refusal) {
    if (item.kind == OptionItemKind::OPTION) return take_course_option(item, out, refusal);
    say_refusal(refusal, tr("unexpected argument '%s'"), item.value);
    return false;
  };
  // Any status but 0 ends here, the -1 of --help included, which course_command turns into the
  // usage text.
  if (int status = arguments_status("course", read_command_line(argc, argv, COURSE_OPTIONS, why, take), why)) {
    return status;
  }
  // The course's own default effective speed, never above the characters'.
  if (out.effective_wpm == 0) out.effective_wpm = std::min(DEFAULT_COURSE_EFFECTIVE_WPM, out.wpm);
  // Comes after the course's default speed has been filled in, so that the speeds it works with
  // are the final ones.
  if (!finish_sound_options(out, why)) return refuse_line("course", why.text);
  if (out.restart && out.from) return refuse_line("course", tr("--restart and --from cannot be given together"));
  if (out.exam_wpm > out.wpm) return refuse_line("course", tr("--exam-wpm is faster than the character speed --wpm"));
  return 0;
}

// The buffers of a run, held in static storage because the state piece alone takes 64 KiB. Views
// handed out during a run, such as the sheet's closing text, point in here.
struct CourseWork {
  char piece[STATE_PIECE_BYTES];
  CourseState state;
  std::uint8_t order_bytes[4096];
  // The groups as drawn, with one space between them; lay_out_lesson turns them into `text`.
  char groups[LESSON_TEXT_BYTES];
  char text[LESSON_TEXT_BYTES];  // the lesson in the practice file's layout
  char line[COURSE_LINE_BYTES];
  char next[2048];  // what the sheet says comes next
  // In the order's sequence: signs[i] tells of order.signs[i], so an index such as Lesson::newest
  // holds for both.
  DrawSign signs[MAX_ORDER_SIGNS];
  DrawPair pairs[MAX_COURSE_PAIRS];
  // Filled by decide with the evidence of the learned characters except the newest.
  Evidence others[MAX_ORDER_SIGNS];
  HistoryPath course;  // course.tsv
};

// Made at the first use, so that no other run builds it.
CourseWork& course_work() {
  static CourseWork work;
  return work;
}

// The callback read_history hands the file's pieces to; `reader` is the CourseState that
// read_course passed along. end_course_state must follow the last piece.
void take_piece(void* reader, std::string_view piece) { add_course_bytes(*static_cast<CourseState*>(reader), piece); }

// Damaged lines are reported and passed over, and the course goes on without them. Line numbers
// are held for the first NOTED_DAMAGED_COURSE_LINES alone, so the loop stops there and the rest
// are given as a count: two beyond the limit give "2 more".
void note_damaged(const CourseState& state) {
  for (int i = 0; i < state.damaged && i < NOTED_DAMAGED_COURSE_LINES; ++i) {
    char text[120];
    std::snprintf(text, sizeof text, tr("line %d of the course cannot be read; it is skipped"), state.damaged_line[i]);
    complain("course", text);
  }
  if (state.damaged > NOTED_DAMAGED_COURSE_LINES) {
    char text[120];
    std::snprintf(text, sizeof text, tr("%d more damaged lines of the course are skipped"),
                  state.damaged - NOTED_DAMAGED_COURSE_LINES);
    complain("course", text);
  }
}

// "the course 'PATH' REASON".
void complain_about_course(const char* path, const char* what, const char* reason) {
  // `what` brings its own colon and space when a reason follows. The writer gets one byte less
  // than the buffer, so the closing zero has room even when the text is cut.
  char text[600];
  TextOut line{text, sizeof text - 1};
  put(line, tr("the course '"));
  put_shown_name(line, path, 300);
  put(line, "' ");
  put(line, what);
  put(line, reason);
  text[line.length] = '\0';
  complain("course", text);
}

// Appends a line to the course's state; false after its line on standard error.
bool append_course_line(CourseWork& work, std::string_view line) {
  char reason[200] = "";
  if (append_history_line(work.course, line, reason, sizeof reason)) return true;
  complain_about_course(work.course.path, tr("was not written: "), reason);
  return false;
}

// Finds course.tsv beside the history and reads it; false after its line.
bool read_course(CourseWork& work) {
  HistoryPath where = find_history(MissingDirectory::MAKE);
  if (!where.ok) {
    complain_about_course(where.path, tr("has no folder: "), where.reason);
    return false;
  }
  // The state file borrows the history's type so that read_history and append_history_line serve
  // it too. The path is made here and not by find_history, hence `ok` is set by hand.
  work.course = HistoryPath{true, {}, {}};
  if (!course_path_beside(where.path, work.course.path, sizeof work.course.path)) {
    complain_about_course(where.path, tr("cannot be read: "), tr("the name is too long"));
    return false;
  }
  CourseState& state = work.state;
  start_course_state(state);
  char reason[200] = "";
  // Only TROUBLE stops the run. With any other result the state stands as start_course_state and
  // the pieces read have left it.
  if (read_history(work.course, work.piece, sizeof work.piece, take_piece, &state, reason, sizeof reason) ==
      HistoryRead::TROUBLE) {
    complain_about_course(work.course.path, tr("cannot be read: "), reason);
    return false;
  }
  end_course_state(state);
  note_damaged(state);
  return true;
}

// The order of --order FILE; false after its line.
bool read_order_file(const char* path, CourseWork& work, CourseOrder& order) {
  // On success `order` holds the file's order in place of the course's own. The buffer's 4096
  // bytes are also named in the message below, so the two change together.
  std::size_t length = 0;
  WholeFileRead read = read_whole_file(path, work.order_bytes, sizeof work.order_bytes, length);
  if (!read.ok) {
    complain_unreadable("course", path, tr("cannot be read"),
                        read.too_long ? tr("longer than 4096 bytes") : read.reason);
    return false;
  }
  // Set by read_order to the character it objects to, for the messages that quote it.
  char32_t bad = 0;
  std::string_view text(reinterpret_cast<const char*>(work.order_bytes), length);
  OrderRead result = read_order(text, order, bad);
  if (result == OrderRead::READ) return true;
  char shown[8] = "";
  TextOut sign{shown, sizeof shown - 1};
  put_sign(sign, bad);
  shown[sign.length] = '\0';
  char why[300];
  switch (result) {
    case OrderRead::TOO_FEW:
      std::snprintf(why, sizeof why, "%s", tr("the order holds fewer than two characters"));
      break;
    case OrderRead::NO_CODE: std::snprintf(why, sizeof why, tr("the order's '%s' has no Morse code"), shown); break;
    case OrderRead::REPEATED: std::snprintf(why, sizeof why, tr("the order holds '%s' twice"), shown); break;
    case OrderRead::TOO_MANY:
      std::snprintf(why, sizeof why, "%s", tr("the order holds more than 64 characters"));
      break;
    default: std::snprintf(why, sizeof why, "%s", tr("the order is not UTF-8 text")); break;
  }
  complain_unreadable("course", path, tr("is no order"), why);
  return false;
}

// The characters in use are the first `learned` of the order: with 3 learned, place 2 is in and
// place 3 is not. A character the order lacks has a negative place and is out.
bool in_set(const CourseOrder& order, int learned, char32_t sign) {
  int place = order_place(order, sign);
  return place >= 0 && place < learned;
}

// Each group followed by a space, a line break after every fifth and at the
// end, under the header: the practice file's layout.
void lay_out_lesson(std::string_view groups, TextOut& out) {
  // Needs single spaces between groups, since two in a row would count as an empty group. Seven
  // groups make a line of five and a line of two, closed by the last break; ten make two full
  // lines, which the loop has already closed.
  put(out, " VVVVV \r\n");
  int in_line = 0;
  while (!groups.empty()) {
    std::size_t end = groups.find(' ');
    put(out, groups.substr(0, end));
    put_char(out, ' ');
    groups.remove_prefix(end == std::string_view::npos ? groups.size() : end + 1);
    if (++in_line == 5) {
      put(out, "\r\n");
      in_line = 0;
    }
  }
  if (in_line > 0) put(out, "\r\n");
}

// What is settled about a lesson before its text is made. course_command starts it zeroed and
// fills it in steps, so `review` and `exam` stay 0 and false unless set.
struct Lesson {
  CourseOrder order;
  int number;
  // How many characters, from the front of the order, the lesson draws from.
  int learned;
  int newest;  // the index in the order of the character being learned, or -1
  // The day number of `when`, or 0 when day_of cannot read it; the review and the days a character
  // went unheard are reckoned from it.
  int today;
  int review;          // the groups of review it starts with
  bool exam;           // the exam copy that ends the course
  SoundOptions sound;  // its speeds: the effective one rises once every character is learned
  char when[32];
  char name[32];  // lesson-0007.txt
};

// --seed's, or a new one.
std::uint64_t lesson_seed(const CourseArguments& arguments) {
  // Without --seed a second call would give another number, so it is called once a lesson: by
  // draw_text, or by course_command for an exam.
  if (arguments.seeded) return arguments.seed;
  return drawn_seed();
}

// Draws the lesson's text from what the course knows of each character.
void draw_text(CourseWork& work, const Lesson& lesson, const CourseArguments& arguments) {
  const CourseState& state = work.state;
  for (int i = 0; i < lesson.learned; ++i) {
    char32_t sign = lesson.order.signs[i];
    // A character the course has no record of yet gets empty evidence, 0 errors in 0 sendings.
    const CourseSign* kept = course_sign(state, sign);
    Evidence recent = kept != nullptr ? recent_evidence(kept->record, arguments.gate.weak_window) : Evidence{0, 0};
    work.signs[i] = DrawSign{sign, recent, days_unheard(state, sign, lesson.today)};
  }
  int pair_count = 0;
  // A pair counts only when both its characters are in this lesson's set. A turn back with --from,
  // or another --order, can leave pairs in the state whose characters this lesson must not draw.
  for (int i = 0; i < state.pair_count; ++i) {
    const CoursePair& pair = state.pairs[i];
    if (!in_set(lesson.order, lesson.learned, pair.sent) || !in_set(lesson.order, lesson.learned, pair.taken_for)) {
      continue;
    }
    work.pairs[pair_count++] = DrawPair{pair.sent, pair.taken_for, pair.count};
  }
  // One generator serves both draws, the review first. The seed alone therefore does not fix the
  // text: the evidence, the pairs and the size of the review shape it as well.
  SeededRandom random = seeded_random(lesson_seed(arguments));
  // A group of five counts as a word, so minutes times words per minute gives the groups: 3
  // minutes at 10 make 30. At 30 minutes the same speed would make 300, cut to 200.
  int groups = std::min(static_cast<int>(arguments.minutes * lesson.sound.effective_wpm), MAX_LESSON_GROUPS);
  TextOut drawn{work.groups, sizeof work.groups};
  if (lesson.review > 0) {
    // What was learned before: every character but the one being learned,
    // none of them first, as their errors ask.
    int learned_before = lesson.newest >= FIRST_LESSON_SIGNS ? lesson.newest : lesson.learned;
    // The newest character is the last of the set, so passing its index as the count drops it:
    // with 5 learned, newest is 4 and the review draws from signs 0 to 3. The first lessons' pair
    // stays whole, as one character alone would be left.
    DrawInput review{work.signs, learned_before, -1, nullptr, 0};
    draw_lesson(review, DrawRules{}, random, lesson.review, drawn);
    // Keeps the single space between groups that lay_out_lesson relies on.
    put_char(drawn, ' ');
  }
  DrawInput input{work.signs, lesson.learned, lesson.newest, work.pairs, pair_count};
  draw_lesson(input, DrawRules{}, random, std::max(1, groups - lesson.review), drawn);
  TextOut text{work.text, sizeof work.text};
  lay_out_lesson(drawn.text(), text);
}

// A character's evidence with this lesson's sendings of it added.
SignRecord record_after(const CourseState& state, const CopyMark& mark, char32_t sign) {
  // Works on a copy of the record, so the gate can look ahead while the state stays as read; the
  // lesson enters the course through keep_lesson. Wrong and missed both count as errors: 6 sent, 1
  // wrong and 1 missed add 2 errors in 6. A character the lesson did not send keeps its old
  // record.
  const CourseSign* kept = course_sign(state, sign);
  SignRecord record = kept != nullptr ? kept->record : SignRecord{sign, {}, 0, 0};
  for (int i = 0; i < mark.character_count; ++i) {
    const CharacterErrors& character = mark.characters[i];
    if (character.sign == sign) add_lesson(record, Evidence{character.sent, character.wrong + character.missed});
  }
  return record;
}

// The gate's decision with the figures it rests on, for say_next to explain. The weak pair is
// filled for PRACTISE_WEAK alone, the allowance for an exam alone.
struct GateOutcome {
  GateResult result;
  Evidence lesson;
  Evidence newest;
  char32_t weak_sign;
  Evidence weak;
  int allowance;  // the exam's: the most errors that pass
};

// Judges a lesson, other than the exam, on past evidence with this lesson's added. It must run
// before the lesson's line is kept and the state read again, or the lesson would count twice.
GateOutcome decide(CourseWork& work, const Lesson& lesson, const CopyMark& mark, const GateRules& rules) {
  GateOutcome outcome{};
  outcome.lesson = Evidence{mark.counts.characters, mark.counts.errors};
  // With every character learned there is no newest one, and the whole lesson's evidence stands in
  // for it at the gate.
  outcome.newest = outcome.lesson;
  if (lesson.newest >= 0) {
    SignRecord record = record_after(work.state, mark, lesson.order.signs[lesson.newest]);
    // The wider of the two windows, so that the sendings asked for can be reached: with
    // --newest-sendings 50 and a weak window of 30, a window of 30 could never show 50.
    outcome.newest = recent_evidence(record, std::max(rules.weak_window, rules.newest_sendings));
  }
  char32_t other_signs[MAX_ORDER_SIGNS];
  int other_count = 0;
  for (int i = 0; i < lesson.learned; ++i) {
    // The newest has a test of its own and would otherwise be held to the rule for characters
    // already learned.
    if (i == lesson.newest) continue;
    char32_t sign = lesson.order.signs[i];
    other_signs[other_count] = sign;
    work.others[other_count++] = recent_evidence(record_after(work.state, mark, sign), rules.weak_window);
  }
  outcome.result = decide_gate(GateInput{outcome.lesson, outcome.newest, work.others, other_count}, rules);
  if (outcome.result.decision == GateDecision::PRACTISE_WEAK) {
    // `weakest` counts within work.others, which other_signs matches place for place because the
    // loop above fills both together.
    outcome.weak_sign = other_signs[outcome.result.weakest];
    outcome.weak = work.others[outcome.result.weakest];
  }
  return outcome;
}

// A character as the sheet names it.
void put_named(TextOut& out, char32_t sign) {
  put(out, "«");
  put_sign(out, sign);
  put(out, "»");
}

// What the sheet says comes next, and why.
void say_next(const Lesson& lesson, const GateOutcome& outcome, const GateRules& rules, TextOut& out) {
  // Explains the decision in the order the sheet reads: the review, then the exam's result, or
  // else the next step and its reason. Its tests must agree with how course_command sets up the
  // following lesson, given the same options.
  char text[300];
  put(out, "\n");
  if (lesson.review > 0) {
    std::snprintf(text, sizeof text,
                  tr_sheet("The day's first lesson: its first %d groups reviewed what was learned.\n"), lesson.review);
    put(out, text);
  }
  bool passed = outcome.result.decision == GateDecision::ADD_NEXT;
  if (lesson.exam) {
    if (passed) {
      put(out, tr_sheet("The exam copy is passed: the course is complete.\n"));
    } else {
      std::snprintf(text, sizeof text,
                    tr_sheet("The exam copy is not passed yet (at most %d errors pass): the next\n"
                             "lesson gives it again.\n"),
                    outcome.allowance);
      put(out, text);
    }
    return;
  }
  switch (outcome.result.decision) {
    case GateDecision::ADD_NEXT:
      // The next speed is still below the characters': at 18 of 20 it rises to 19, but at 19 the
      // next would be 20, where course_command gives the exam, so the branch below announces that.
      if (lesson.newest < 0 && lesson.sound.effective_wpm + 1 < lesson.sound.wpm) {
        std::snprintf(text, sizeof text, tr_sheet("Next lesson: the effective speed rises to %u words per minute.\n"),
                      lesson.sound.effective_wpm + 1);
        put(out, text);
      } else if (lesson.newest < 0) {
        put(out, tr_sheet("Next: the exam copy, 240 characters, at most 12 errors.\n"));
      } else if (lesson.learned < lesson.order.count) {
        put(out, tr_sheet("Next lesson: a new character, "));
        put_named(out, lesson.order.signs[lesson.learned]);
        put(out, ".\n");
      } else {
        put(out, tr_sheet("Every character of the course is learned: from now on the effective speed\n"
                          "rises by 1 word per minute with each lesson passed, up to the speed of the\n"
                          "characters; then comes the exam copy.\n"));
      }
      return;
    case GateDecision::PRACTISE_WEAK:
      put(out, tr_sheet("Next lesson: more practice of "));
      put_named(out, outcome.weak_sign);
      std::snprintf(text, sizeof text, tr_sheet(",\nwrong %d times in its last %d sendings (more than %d %%).\n"),
                    outcome.weak.errors, outcome.weak.sent, rules.weak_errors_percent);
      put(out, text);
      return;
    case GateDecision::STAY: break;
  }
  put(out, tr_sheet("Next lesson: the same characters.\n"));
  const Evidence& lesson_errors = outcome.lesson;
  // Compared by multiplying, which needs no rounding and no division by a lesson of 0 characters:
  // 11 errors in 100 at 10 % give 1100 against 1000, too many. This reason comes first; the newest
  // character is named only when the lesson's errors were within bounds.
  if (static_cast<long long>(lesson_errors.errors) * 100 >
      static_cast<long long>(rules.lesson_errors_percent) * lesson_errors.sent) {
    std::snprintf(text, sizeof text, tr_sheet("The lesson had %d errors in %d characters (at most %d %% go on).\n"),
                  lesson_errors.errors, lesson_errors.sent, rules.lesson_errors_percent);
  } else if (lesson.newest >= 0) {
    put_named(out, lesson.order.signs[lesson.newest]);
    std::snprintf(text, sizeof text,
                  tr_sheet(" right %d times in its last %d sendings (%d %% of at least %d go on).\n"),
                  outcome.newest.sent - outcome.newest.errors, outcome.newest.sent, rules.newest_right_percent,
                  rules.newest_sendings);
  } else {
    // Neither reason applies, and the buffer may still hold the review's sentence or nothing set
    // at all, so it is emptied before being put out.
    text[0] = '\0';
  }
  put(out, text);
}

// Keeps the lesson's text beside the course's state and then its line;
// false after its line on standard error.
bool keep_lesson(CourseWork& work, const Lesson& lesson, const GateOutcome& outcome, const CopyMark& mark) {
  // The text is written before the line: if it fails, no line is added, and the next run takes the
  // same number again.
  char path[sizeof work.course.path + 32];
  // Cuts the file's name off the path and keeps the separator, which relies on course_path_beside
  // ending the path in COURSE_FILE_NAME. For "/h/course.tsv" 3 characters remain, giving
  // "/h/lesson-0007.txt".
  std::size_t folder = std::strlen(work.course.path) - COURSE_FILE_NAME.size();
  std::snprintf(path, sizeof path, "%.*s%s", static_cast<int>(folder), work.course.path, lesson.name);
  char reason[200] = "";
  if (!output_file_write(path, work.text, reason, sizeof reason)) {
    complain_about_course(path, tr("was not written: "), reason);
    return false;
  }
  // Filled by position, so these values must follow the order of CourseLesson's fields.
  CourseLesson line{lesson.when,
                    lesson.number,
                    lesson.learned,
                    static_cast<int>(lesson.sound.wpm),
                    static_cast<int>(lesson.sound.effective_wpm),
                    outcome.lesson.sent,
                    outcome.lesson.errors,
                    outcome.result.decision,
                    lesson.exam};
  TextOut out{work.line, sizeof work.line};
  write_course_line(line, mark, lesson.order, out);
  // A line that did not fit is dropped whole, as a cut record in the state would not say what the
  // lesson gave.
  if (out.full) {
    complain_about_course(work.course.path, tr("was not written: "), tr("the line is too long"));
    return false;
  }
  return append_course_line(work, out.text());
}

// The characters a lesson draws from, apart by spaces.
void put_signs(TextOut& out, const CourseOrder& order, int count) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) put_char(out, ' ');
    put_sign(out, order.signs[i]);
  }
}

// The course ended with its exam passed: no lesson is due.
int say_course_complete(const CourseState& state) {
  // The first ten characters of the kept timestamp are its date. The flush is checked so that
  // output that could not be written gives status 2, not 3.
  char text[600];
  std::snprintf(text, sizeof text,
                tr_sheet("The course is complete: its exam copy was passed on %.10s. No lesson is due.\n"
                         "Next: exam files of your own (dorva, then dorva copy ESAME), or dorva course\n"
                         "--restart to begin again.\n"),
                state.last.when.data());
  std::fputs(text, stdout);
  return std::fflush(stdout) == 0 ? STATUS_NOTHING_DUE : STATUS_TROUBLE;
}

// --restart and --from: asked first at the terminal, --yes when piped.
int turn_course(CourseWork& work, const CourseOrder& order, const CourseArguments& arguments) {
  // Appends one line that says where the course goes on, and leaves the earlier lines in the file.
  // --from needs CHAR to be the last of the set, hence its place plus one: place 6 gives 7
  // characters, while place 0 gives 1, raised to the two a lesson needs.
  int learned = FIRST_LESSON_SIGNS;
  if (arguments.from) {
    int place = order_place(order, arguments.from_sign);
    if (place < 0) {
      char shown[8] = "";
      TextOut sign{shown, sizeof shown - 1};
      put_sign(sign, arguments.from_sign);
      shown[sign.length] = '\0';
      Refusal why{};
      say_refusal(why, tr("--from '%s' is not in the course's order"), shown);
      return refuse_line("course", why.text);
    }
    learned = std::max(FIRST_LESSON_SIGNS, place + 1);
  }
  char text[600];
  TextOut out{text, sizeof text - 1};
  if (arguments.restart) {
    put(out, tr_sheet("Start the course again from its first two characters? (y/n) "));
  } else {
    put(out, tr_sheet("Go on with the course so that its lessons draw from "));
    put_signs(out, order, learned);
    put(out, tr_sheet("? (y/n) "));
  }
  text[out.length] = '\0';
  if (!arguments.yes) {
    // Piped input cannot answer the question, so the turn is refused here unless --yes was given.
    if (!input_is_typed_at_terminal()) {
      complain("course", arguments.restart ? tr("--restart asks first: with standard input piped, give --yes too")
                                           : tr("--from asks first: with standard input piped, give --yes too"));
      return STATUS_TROUBLE;
    }
    // TRANSLATORS: the keys that answer yes to the question above.
    std::string_view yes = tr_sheet("yY");
    char32_t key = wait_for_closing_key(text);
    // The answer is looked up as a single byte, so keys beyond ASCII are ruled out before the
    // cast; a translation's yes keys must be ASCII too. Any other key leaves the course alone,
    // with status 1.
    if (key == 0 || key > 0x7F || yes.find(static_cast<char>(key)) == std::string_view::npos) {
      std::fputs(tr_sheet("The course is as it was.\n"), stdout);
      return std::fflush(stdout) == 0 ? STATUS_NOT_PASSED : STATUS_TROUBLE;
    }
  }
  char when[32];
  local_timestamp(when, sizeof when);
  TextOut line{work.line, sizeof work.line};
  // The turn carries the number of the last lesson and uses up none of its own.
  write_course_turn(when, arguments.restart ? CourseTurn::RESTART : CourseTurn::FROM, work.state.last.lesson, learned,
                    order, line);
  if (!append_course_line(work, line.text())) return STATUS_TROUBLE;
  // The question has been answered, so its buffer serves again for the closing words.
  TextOut said{text, sizeof text - 1};
  put(said, arguments.restart ? tr_sheet("The course starts again: the next lesson draws from ")
                              : tr_sheet("The course goes on: the next lesson draws from "));
  put_signs(said, order, learned);
  put(said, ".\n");
  text[said.length] = '\0';
  std::fputs(text, stdout);
  return std::fflush(stdout) == 0 ? STATUS_DONE : STATUS_TROUBLE;
}

}  // namespace

// The steps depend on their order: the options before anything is read or made, the state before a
// turn or a lesson, the text in the marking's file before take_copy sends it, the mark before the
// gate, and the sheet before the lesson is kept.
int course_command(int argc, const char* const* argv) {
  // `dorva course drill` is the course's drill, a command of its own.
  if (argc > 1 && std::strcmp(argv[1], "drill") == 0) return course_drill_command(argc - 1, argv + 1);
  CourseArguments arguments;
  int refused = read_arguments(argc, argv, arguments);
  if (refused == -1) {
    std::fputs(tr(USAGE), stdout);
    return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
  }
  if (refused != 0) return refused;
  CourseWork& work = course_work();
  if (!read_course(work)) return STATUS_TROUBLE;
  const CourseState& state = work.state;
  Lesson lesson{};
  // The course's own order, unless --order replaces it for this run; the lesson's line is then
  // written with the order used.
  lesson.order = state.order;
  if (arguments.order_file != nullptr && !read_order_file(arguments.order_file, work, lesson.order)) {
    return STATUS_TROUBLE;
  }
  // Comes before the test for a completed course, so that --restart and --from still work once the
  // exam is passed.
  if (arguments.restart || arguments.from) return turn_course(work, lesson.order, arguments);
  lesson.number = state.last.lesson + 1;
  // --order can give fewer characters than the course has reached: 41 learned with an order of 10
  // are held to 10. The lower bound is itself limited by the count, since clamp needs its low end
  // no higher than its high end.
  lesson.learned =
      std::clamp(next_learned(state), std::min(FIRST_LESSON_SIGNS, lesson.order.count), lesson.order.count);
  if (state.ended) return say_course_complete(state);
  // Every character learned: the effective speed rises, a word per minute
  // each lesson passed, and at the speed of the characters the exam comes.
  lesson.sound = arguments;
  lesson.newest = state.all_learned ? -1 : lesson.learned - 1;
  if (state.all_learned) {
    // Counted up from the effective speed given on this run: 10 with 4 lessons passed gives 14.
    // With --wpm 20, the tenth pass makes 20 and brings the exam, which is sent at its own speed
    // instead.
    unsigned risen = arguments.effective_wpm + static_cast<unsigned>(state.speed_passed);
    lesson.exam = risen >= arguments.wpm;
    lesson.sound.effective_wpm = lesson.exam ? arguments.exam_wpm : risen;
  }
  local_timestamp(lesson.when, sizeof lesson.when);
  if (!day_of(lesson.when, lesson.today)) lesson.today = 0;
  std::snprintf(lesson.name, sizeof lesson.name, "lesson-%04d.txt", lesson.number);
  if (!lesson.exam && state.lessons > 0 && first_lesson_of_day(state, lesson.today)) {
    // At most a third of the lesson goes to review: 3 minutes at 10 are 30 groups, a third is 10,
    // so the full 5 are taken; 1 minute at 6 gives 2.
    lesson.review = std::min(REVIEW_GROUPS, static_cast<int>(arguments.minutes * lesson.sound.effective_wpm) / 3);
  }
  if (lesson.exam) {
    // The exam as the dialogue's exam mode writes it, from the lesson's seed.
    TextOut exam{work.text, sizeof work.text};
    // The exam's generator takes 32 bits, so a drawn seed loses its upper half; one given with
    // --seed fits whole.
    write_exam_groups(exam, EXAM_FIGURE_GROUPS, static_cast<std::uint32_t>(lesson_seed(arguments)));
  } else {
    draw_text(work, lesson, arguments);
  }

  // The same marking work that take_copy sends from and reads the copy into, so nothing else may
  // use it until the sheet is out.
  MarkingWork& marking = copy_state().work;
  std::string_view text(work.text);
  // Copied by the text's length alone, so LESSON_TEXT_BYTES must stay within what the marking's
  // file holds.
  std::memcpy(marking.file.bytes, text.data(), text.size());
  marking.file.length = text.size();
  MorseTiming timing = morse_timing(SAMPLE_RATE, lesson.sound.wpm, lesson.sound.effective_wpm);
  // Reads the lesson back as `dorva copy` would a file. This fills the sent signs and the check's
  // groups and samples, which take_copy needs for the sound and the screen.
  if (take_practice_text(EncodingChoice::automatic, timing, marking.file, marking.sent) != ReadTrouble::none ||
      marking.file.check.result != TextCheckResult::ok || marking.sent.count == 0) {
    complain("course", tr("the lesson could not be made"));
    return STATUS_TROUBLE;
  }
  // Written before the sound starts, so a path that cannot be written ends the run before the
  // operator has typed anything.
  if (arguments.lesson_out != nullptr) {
    char reason[200] = "";
    if (!output_file_write(arguments.lesson_out, text, reason, sizeof reason)) {
      complain_about_course(arguments.lesson_out, tr("was not written: "), reason);
      return STATUS_TROUBLE;
    }
  }
  // A copy ended early comes back with the sent signs cut to the groups already heard, so the mark
  // and the gate judge those alone.
  TakenCopy taken = take_copy("course", lesson.name, lesson.sound);
  // After the break key or trouble nothing is marked or kept, and the next run gives a lesson with
  // the same number.
  if (taken.status != STATUS_PASSED) return taken.status;
  GateOutcome outcome{};
  if (lesson.exam) {
    mark_exam_copy(marking, arguments.exam_rule);
    const MarkCounts& counts = marking.mark.counts;
    const RuleMark& by_rule = marking.rule_mark;
    // The receiving test's rule, when one marked the copy, supplies both the errors and the most
    // that pass; otherwise the plain counts do.
    outcome.lesson = Evidence{counts.characters, by_rule.rule != nullptr ? by_rule.errors : counts.errors};
    outcome.allowance = by_rule.rule != nullptr ? by_rule.rule->max_errors : counts.max_errors;
    outcome.result.decision = exam_copy_passed(marking) ? GateDecision::ADD_NEXT : GateDecision::STAY;
  } else {
    mark_signs(marking, -1);
    outcome = decide(work, lesson, marking.mark, arguments.gate);
  }
  TextOut next{work.next, sizeof work.next};
  say_next(lesson, outcome, arguments.gate, next);
  char band[200];
  char band_field[200];
  describe_band(lesson.sound.band, band, sizeof band, BandText::SHEET);
  put_band_field(lesson.sound.band, band_field, sizeof band_field);
  // Filled by position in the order of MarkOutputs. The band texts and the closing text are held
  // in buffers here and in `work`, which must last until put_mark_outputs returns.
  MarkOutputs outputs{"course",
                      lesson.name,
                      nullptr,
                      nullptr,
                      false,
                      arguments.history,
                      static_cast<int>(lesson.sound.effective_wpm),
                      static_cast<int>(lesson.sound.wpm),
                      taken.groups_sent,
                      taken.groups_total,
                      band,
                      band_field,
                      next.text()};
  int status = put_mark_outputs(marking, outputs);
  // A sheet or history that failed keeps the lesson out of the course, so the same number comes
  // again.
  if (status != STATUS_TROUBLE && !keep_lesson(work, lesson, outcome, marking.mark)) {
    status = STATUS_TROUBLE;
  }
  if (status != STATUS_TROUBLE) {
    // The gate's answer replaces the mark's own pass or fail: a script learns whether the course
    // moves on, not how the sheet was marked.
    status = outcome.result.decision == GateDecision::ADD_NEXT ? STATUS_PASSED : STATUS_NOT_PASSED;
  }
  wait_after_sheet();
  return status;
}

}  // namespace dorva

// The progress read from the history of marks; progress_picture.h draws it
// for the terminal (in Italian) and progress_json.h writes it for scripts.
#pragma once

#include <cstddef>
#include <string_view>

#include "marking/exam_rules.h"
#include "marking/history_line.h"
#include "marking/line_pieces.h"
#include "marking/text_out.h"

namespace dorva {

inline constexpr int RECENT_MARKS = 10;       // marks in the bar chart
inline constexpr int MIN_SENT_TO_JUDGE = 20;  // a character sent fewer times is not ranked
inline constexpr int MAX_PROGRESS_SIGNS = 512;
inline constexpr int LEARNING_SET_SIZE = 5;
inline constexpr int NOTED_DAMAGED_LINES = 5;

// The band a mark was heard in, by its history's `band` field: a clean tone
// (or a line of an earlier dorva), noise at an SNR within one of four
// ranges, or other conditions without noise.
enum class BandClass { CLEAN, SNR_20_UP, SNR_10_TO_19, SNR_0_TO_9, SNR_BELOW_0, NO_NOISE };
inline constexpr int BAND_CLASSES = 6;

BandClass band_class(std::string_view band);

struct BandTotals {
  int marks;
  long long characters;
  long long errors;
};

struct SignTotals {
  char32_t sign;
  long long sent;
  long long errors;
};

inline constexpr std::size_t HISTORY_LINE_BYTES = 1 << 16;  // a longer line is damaged
inline constexpr std::size_t RECENT_FILE_BYTES = 4096;      // a file name as the history shows it

// One of the last marks, its views into its own copies of the line's text.
struct RecentMark {
  HistoryMark mark;  // `signs` left empty
  char when[24];
  char file[RECENT_FILE_BYTES];
};

struct Progress {
  int marks;                              // lines read
  int damaged;                            // lines skipped
  int damaged_line[NOTED_DAMAGED_LINES];  // the first ones' numbers, from 1
  RecentMark recent[RECENT_MARKS];        // the last marks, a ring from `recent_first`
  int recent_first;
  int recent_count;
  std::string_view first_when;  // the oldest mark read, in `first_when_bytes`
  char first_when_bytes[24];
  SignTotals signs[MAX_PROGRESS_SIGNS];  // weakest first once ranked
  int sign_count;
  int ranked;  // signs sent at least MIN_SENT_TO_JUDGE times
  int drills;  // callsign drills, which are no marks
  long long last_drill_score;
  long long best_drill_score;
  BandTotals bands[BAND_CLASSES];  // by BandClass
  bool any_band;                   // some mark was heard through the band's conditions
  int tests_taken[RULE_COUNT];     // the marks by each test's rule, as EXAM_RULES lists them
  int tests_passed[RULE_COUNT];
  LinePieces<HISTORY_LINE_BYTES> pieces;  // the history comes in pieces of any size
};

// The history is read a piece at a time: start_progress, then each piece
// in order to add_history_bytes, then end_progress. Damaged or foreign
// lines are counted and skipped.
void start_progress(Progress& out);
void add_history_bytes(Progress& out, std::string_view bytes);
void end_progress(Progress& out);

// The three at once, for a history held whole.
void read_progress(std::string_view history, Progress& out);

// The `i`-th of the last marks, oldest first.
const HistoryMark& recent_mark(const Progress& progress, int i);

// The learning set: the weakest ranked characters with errors, at most
// LEARNING_SET_SIZE of them, as UTF-8.
void put_learning_set(const Progress& progress, TextOut& out);

}  // namespace dorva

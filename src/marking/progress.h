// The progress read from the history of marks, and its two pictures: the
// one for the terminal (in Italian) and the JSON for scripts.
#pragma once

#include <string_view>

#include "marking/history_line.h"
#include "marking/text_out.h"

namespace dorva {

inline constexpr int RECENT_MARKS = 10;       // marks in the bar chart
inline constexpr int MIN_SENT_TO_JUDGE = 20;  // a character sent fewer times is not ranked
inline constexpr int MAX_PROGRESS_SIGNS = 512;
inline constexpr int LEARNING_SET_SIZE = 5;
inline constexpr int NOTED_DAMAGED_LINES = 5;

struct SignTotals {
  char32_t sign;
  long long sent;
  long long errors;
};

struct Progress {
  int marks;                              // lines read
  int damaged;                            // lines skipped
  int damaged_line[NOTED_DAMAGED_LINES];  // the first ones' numbers, from 1
  HistoryMark recent[RECENT_MARKS];       // the last marks, oldest first
  int recent_count;
  std::string_view first_when;           // the oldest mark read
  SignTotals signs[MAX_PROGRESS_SIGNS];  // weakest first once ranked
  int sign_count;
  int ranked;  // signs sent at least MIN_SENT_TO_JUDGE times
};

// Reads the history's text. With `cut`, its first line is a piece of a
// line and is left out. Damaged or foreign lines are counted and skipped.
void read_progress(std::string_view history, bool cut, Progress& out);

// The learning set: the weakest ranked characters with errors, at most
// LEARNING_SET_SIZE of them, as UTF-8.
void put_learning_set(const Progress& progress, TextOut& out);

// With `blocks`, bars of Unicode block characters (eighths); else of '#'.
void write_progress_picture(const Progress& progress, bool blocks, TextOut& out);

void write_progress_json(const Progress& progress, TextOut& out);

}  // namespace dorva

// One line of the history of marks, tab-separated, '\n' ended:
//   when  file  wpm  characters  errors  wrong  missed  extra  signs
// `when` is the local date and time as 2026-12-25T18:30:00; `wpm` is the
// speed, or "-" when not known; `signs` holds an entry per character sent,
// "C:sent:errors", the entries apart by a space (a space is never sent).
#pragma once

#include <string_view>

#include "marking/copy_mark.h"
#include "marking/text_out.h"

namespace dorva {

inline constexpr int HISTORY_FIELDS = 9;

struct HistoryMark {
  std::string_view when;
  std::string_view file;  // written as put_shown_name shows it
  int wpm;                // 0: not known
  int characters;
  int errors;
  int wrong;
  int missed;
  int extra;
  std::string_view signs;  // the entries, read with next_sign_entry
};

void write_history_line(const HistoryMark& entry, const CopyMark& mark, TextOut& out);

// Reads one line (without its '\n'); false when it is not a history line.
bool read_history_line(std::string_view line, HistoryMark& out);

struct SignEntry {
  char32_t sign;
  int sent;
  int errors;
};

// Takes the next entry off the front of `signs`; false at the end or on an
// entry that cannot be read.
bool next_sign_entry(std::string_view& signs, SignEntry& out);

}  // namespace dorva

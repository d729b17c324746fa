// One line of the history of marks, tab-separated, '\n' ended:
//   when  file  wpm  characters  errors  wrong  missed  extra  signs
//   character_wpm  max_errors  verdict  band  rule  [kind  score]
// `when` is the local date and time as 2026-12-25T18:30:00; `wpm` is the
// effective speed and `character_wpm` the speed of the characters, each "-"
// when not known; `signs` holds an entry per character sent,
// "C:sent:errors", the entries apart by a space (a space is never sent);
// `max_errors` is the allowance and `verdict` "pass" or "fail", by the
// test's rule when `rule` names one; `band` the conditions the copy was
// heard in, as put_band_field writes them ("-" for a clean tone); `rule` "-"
// for the plain allowance. A line of a callsign drill goes on with `kind`,
// "calls", and the drill's score; a mark of a file has neither.
//
// The first nine fields are the whole line of dorva 1.0.0. Fields are only
// ever added after the last one, so a line with fewer of the later fields
// lacks them (not known), and fields beyond those read here belong to a
// later dorva and are passed over.
#pragma once

#include <string_view>

#include "marking/copy_mark.h"
#include "marking/text_out.h"

namespace dorva {

inline constexpr int HISTORY_FIRST_FIELDS = 9;  // every line has these
inline constexpr int HISTORY_MARK_FIELDS = 14;  // a mark of a file's
inline constexpr int HISTORY_FIELDS = 16;       // the fields this dorva reads and writes
inline constexpr std::string_view CALL_DRILL_KIND = "calls";

enum class Verdict { NOT_KNOWN, PASSED, NOT_PASSED };

struct HistoryMark {
  std::string_view when;
  std::string_view file;  // written as put_shown_name shows it
  int wpm;                // the effective speed; 0: not known
  int characters;
  int errors;
  int wrong;
  int missed;
  int extra;
  std::string_view signs;  // the entries, read with next_sign_entry
  int character_wpm;       // 0: not known
  int max_errors;          // -1: not known
  Verdict verdict;
  std::string_view band;       // empty: not known (a line of an earlier dorva)
  std::string_view rule;       // the test's rule that gave the verdict; empty: none, or not known
  std::string_view kind = {};  // empty for a mark of a file, else CALL_DRILL_KIND
  long long score = 0;         // a drill's
};

void write_history_line(const HistoryMark& entry, const CopyMark& mark, TextOut& out);

// Reads one line (without its '\n'); false when it is not a history line.
bool read_history_line(std::string_view line, HistoryMark& out);

// Whether the mark passed: as the line says, else by its allowance, else by
// the default allowance (a line of dorva 1.0.0 says neither).
bool mark_passed(const HistoryMark& mark);

// The allowance: as the line says, else the default one.
int mark_allowance(const HistoryMark& mark);

struct SignEntry {
  char32_t sign;
  int sent;
  int errors;
};

// A decimal count, 0 to 10^9, that fills `text` exactly.
bool read_count(std::string_view text, int& out);

// Each character of the mark as "C:sent:errors", apart by a space, as the
// history's lines and the course's state keep them.
void put_sign_entries(const CopyMark& mark, TextOut& out);

// Takes the next entry off the front of `signs`; false at the end or on an
// entry that cannot be read.
bool next_sign_entry(std::string_view& signs, SignEntry& out);

}  // namespace dorva

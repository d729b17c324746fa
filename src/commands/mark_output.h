// What check and copy share once a copy is marked: the sheet to standard
// output and to --sheet OUT, and the line added to the history.
#pragma once

#include <string_view>

#include "commands/error_line.h"
#include "commands/exit_status.h"
#include "commands/option_reader.h"
#include "marking/exam_rules.h"
#include "marking/history_line.h"
#include "marking/marking_work.h"

namespace dorva {

// What check and copy are told of the mark: the options both take.
struct MarkOptions {
  int max_errors = -1;             // --max-errors N; -1: the default allowance
  bool json = false;               // --json
  bool history = true;             // false with --no-history
  const char* sheet = nullptr;     // --sheet OUT
  const ExamRule* rule = nullptr;  // --rules NAME: a test's rule decides the verdict
};

enum MarkOptionId { MARK_MAX_ERRORS = 50, MARK_JSON, MARK_SHEET, MARK_NO_HISTORY, MARK_RULES };

inline constexpr OptionEntry MAX_ERRORS_OPTION{"--max-errors", OptionValue::REQUIRED, MARK_MAX_ERRORS};
inline constexpr OptionEntry JSON_OPTION{"--json", OptionValue::NONE, MARK_JSON};
inline constexpr OptionEntry SHEET_OPTION{"--sheet", OptionValue::REQUIRED, MARK_SHEET};
inline constexpr OptionEntry NO_HISTORY_OPTION{"--no-history", OptionValue::NONE, MARK_NO_HISTORY};
inline constexpr OptionEntry RULES_OPTION{"--rules", OptionValue::REQUIRED, MARK_RULES};

enum class MarkOptionTaken { TAKEN, REFUSED, NOT_MARK };

// Reads `item` when it is one of the mark's options; REFUSED with the phrase
// in `why` when its value is wrong.
MarkOptionTaken take_mark_option(const OptionItem& item, MarkOptions& options, Refusal& why);

struct MarkOutputs {
  const char* command;                // "check" or "copy", for the lines on standard error
  const char* file_name;              // as given
  const char* copy_name;              // as given; nullptr for a copy typed at dorva
  const char* sheet_path;             // --sheet OUT, or nullptr
  bool json;                          // --json: the mark as JSON on standard output
  bool history;                       // false with --no-history
  int wpm;                            // the effective speed; 0: not known
  int character_wpm;                  // the speed of the characters; 0: not known
  int groups_sent = -1;               // a copy ended before the sound's end: the groups marked; else -1
  int groups_total = 0;               // with groups_sent: the groups of the whole file
  const char* band = nullptr;         // the conditions heard, for the sheet; nullptr or "" for none
  const char* band_field = nullptr;   // the same for the history, as put_band_field writes it
  std::string_view after_sheet = {};  // the sheet's last lines, a command's own (course: what comes next)
};

// Writes what `outputs` asks for the mark in `work`; the status: passed or
// not, or trouble when an output could not be written.
int put_mark_outputs(MarkingWork& work, const MarkOutputs& outputs);

// Appends `entry`, stamped with the local time now, to the history; when
// it cannot be kept, one line on standard error says why.
void keep_history_line(const char* command, HistoryMark entry, const CopyMark& mark);

// Refuses --sheet OUT before anything is read or marked: a folder, a name
// Windows keeps for a device, or the file FILE or COPY names (through any
// links; COPY "-" is standard input). true when OUT is null or none of
// these; else false after its line on standard error.
bool sheet_path_allowed(const char* command, const char* sheet, const char* file_name, const char* copy_name);

}  // namespace dorva

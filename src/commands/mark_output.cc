#include "commands/mark_output.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "commands/error_line.h"
#include "marking/copy_sheet.h"
#include "marking/history_line.h"
#include "marking/mark_json.h"
#include "marking/text_out.h"
#include "platform/history_store.h"
#include "platform/language.h"
#include "platform/sheet_output.h"

namespace dorva {
namespace {

void put_heading(const MarkOutputs& outputs, TextOut& out) {
  put(out, tr_sheet("Marking of the copy"));
  if (outputs.copy_name != nullptr) {
    put(out, " «");
    put_shown_name(out, std::strcmp(outputs.copy_name, "-") == 0 ? tr_sheet("(input)") : outputs.copy_name, 24);
    put(out, "»");
  }
  // TRANSLATORS: the heading goes on with the practice file's name in «».
  put(out, tr_sheet(" of «"));
  put_shown_name(out, outputs.file_name, 24);
  put(out, "»");
  if (outputs.wpm > 0) {
    // TRANSLATORS: the heading ends with the speed: " at 20 words per minute".
    put(out, tr_sheet(" at "));
    put_number(out, outputs.wpm);
    put(out, tr_sheet(" words per minute"));
  }
}

// How the sheet shows the faults: a terminal highlights them, a file or a
// pipe gets marker lines under them.
enum class SheetMarks { MARKER_LINES, HIGHLIGHTS };

void make_sheet(MarkingWork& work, const MarkOutputs& outputs, SheetMarks marks, TextOut& out) {
  char heading_bytes[256];
  TextOut heading{heading_bytes, sizeof heading_bytes};
  put_heading(outputs, heading);
  SheetInput input{work.sent, work.copied, work.alignment, work.mark, heading.text(), marks == SheetMarks::HIGHLIGHTS};
  write_sheet(input, out);
}

void keep_history(MarkingWork& work, const MarkOutputs& outputs) {
  char reason[200] = "";
  HistoryPath where = find_history(MissingDirectory::MAKE);
  bool kept = false;
  if (where.ok) {
    char when[32] = "";
    std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) {
      std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", local);
    }
    const MarkCounts& counts = work.mark.counts;
    HistoryMark entry{when,          outputs.file_name, outputs.wpm, counts.characters, counts.errors, counts.wrong,
                      counts.missed, counts.extra,      {}};
    char line_bytes[MAX_SENT_SIGNS * 16 + 4096 + 256];
    TextOut line{line_bytes, sizeof line_bytes};
    write_history_line(entry, work.mark, line);
    kept = !line.full && append_history_line(where, line.text(), reason, sizeof reason);
  } else {
    std::snprintf(reason, sizeof reason, "%s", where.reason);
  }
  if (kept) return;
  char text[600];
  TextOut line{text, sizeof text - 1};
  put(line, tr("the history was not kept ("));
  if (where.path[0] != '\0') {
    put_shown_name(line, where.path, 300);
    put(line, ": ");
  }
  put(line, reason);
  put(line, ")");
  text[line.length] = '\0';
  complain(outputs.command, text);
}

}  // namespace

void complain(const char* command, const char* text) { error_line("dorva %s: %s", command, text); }

int refuse_argument(const char* command, const char* what, const char* argument) {
  char text[400];
  TextOut line{text, sizeof text - 1};
  put(line, what);
  put(line, " '");
  put_shown_name(line, argument, 100);
  // TRANSLATORS: after the argument refused, before the command's name:
  // "'; see 'dorva check --help'".
  put(line, tr("'; see 'dorva "));
  put(line, command);
  put(line, " --help'");
  text[line.length] = '\0';
  complain(command, text);
  return STATUS_TROUBLE;
}

int put_mark_outputs(MarkingWork& work, const MarkOutputs& outputs) {
  int status = work.mark.counts.passed ? STATUS_PASSED : STATUS_NOT_PASSED;
  TextOut out{work.output, sizeof work.output};
  if (outputs.json) {
    write_mark_json(work.sent, work.copied, work.alignment, work.mark, out);
  } else {
    SheetMarks marks = standard_output_is_terminal() ? SheetMarks::HIGHLIGHTS : SheetMarks::MARKER_LINES;
    make_sheet(work, outputs, marks, out);
  }
  bool shown = outputs.json ? write_standard_output(out.text()) : show_standard_output(out.text());
  if (!shown) {
    complain(outputs.command, tr("standard output cannot be written"));
    status = STATUS_TROUBLE;
  }
  if (outputs.sheet_path != nullptr) {
    TextOut sheet{work.sheet_file, sizeof work.sheet_file};
    make_sheet(work, outputs, SheetMarks::MARKER_LINES, sheet);
    char reason[160] = "";
    if (!write_text_file(outputs.sheet_path, sheet.text(), reason, sizeof reason)) {
      char text[400];
      TextOut name{text, sizeof text - 1};
      put(name, tr("cannot write the sheet to '"));
      put_shown_name(name, outputs.sheet_path, 200);
      put(name, "': ");
      put(name, reason);
      text[name.length] = '\0';
      complain(outputs.command, text);
      status = STATUS_TROUBLE;
    }
  }
  if (outputs.history) keep_history(work, outputs);
  return status;
}

}  // namespace dorva

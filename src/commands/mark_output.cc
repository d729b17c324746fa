#include "commands/mark_output.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "commands/error_line.h"
#include "marking/copy_sheet.h"
#include "marking/history_line.h"
#include "marking/mark_json.h"
#include "marking/text_out.h"
#include "platform/files/file_place.h"
#include "platform/files/history_store.h"
#include "platform/files/output_file.h"
#include "platform/process/clock.h"
#include "platform/terminal/sheet_file.h"
#include "platform/terminal/sheet_output.h"
#include "platform/terminal/terminal.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

// "Correzione della copia «COPY» di «FILE» a N parole al minuto", within
// the sheet's width: what the names cannot have, the longer one gives up,
// from its start, so that each keeps its file's own name.
void put_heading(const MarkOutputs& outputs, TextOut& out) {
  const char* copy = outputs.copy_name;
  if (copy != nullptr && std::strcmp(copy, "-") == 0) copy = tr_sheet("(input)");
  char speed_bytes[64];
  TextOut speed{speed_bytes, sizeof speed_bytes};
  if (outputs.wpm > 0) {
    // TRANSLATORS: the heading ends with the speed: " at 20 words per minute".
    put(speed, tr_sheet(" at "));
    put_number(speed, outputs.wpm);
    put(speed, tr_sheet(" words per minute"));
  }
  std::string_view title = tr_sheet("Marking of the copy");
  // TRANSLATORS: the heading goes on with the practice file's name in «».
  std::string_view of = tr_sheet(" of «");
  int room =
      SHEET_COLUMNS - shown_columns(title) - shown_columns(of) - shown_columns("»") - shown_columns(speed.text());
  if (copy != nullptr) room -= shown_columns(" «»");
  int file_columns = shown_columns(outputs.file_name);
  int copy_columns = copy != nullptr ? shown_columns(copy) : 0;
  if (copy_columns + file_columns > room) {
    int half = room / 2;
    if (copy_columns <= half) {
      file_columns = room - copy_columns;
    } else if (file_columns <= room - half) {
      copy_columns = room - file_columns;
    } else {
      copy_columns = half;
      file_columns = room - half;
    }
  }
  put(out, title);
  if (copy != nullptr) {
    put(out, " «");
    put_shown_name_end(out, copy, copy_columns);
    put(out, "»");
  }
  put(out, of);
  put_shown_name_end(out, outputs.file_name, file_columns);
  put(out, "»");
  put(out, speed.text());
}

// A text read otherwise than as UTF-8 is named with its reading, so that a
// copy marked wrong for its encoding says why: "Il file è letto come cp437,
// la copia come cp1252."
void put_readings(const MarkingWork& work, const MarkOutputs& outputs, TextOut& out) {
  if (work.file.encoding == TextEncoding::utf8 && work.copy_encoding == TextEncoding::utf8) return;
  // TRANSLATORS: followed by the reading's name (utf-16, cp437, cp1252...).
  put(out, tr_sheet("The file is read as "));
  put(out, encoding_name(work.file.encoding));
  // A copy typed at dorva copy's screen was read from no bytes.
  if (outputs.copy_name != nullptr || work.copy_encoding != TextEncoding::utf8) {
    put(out, tr_sheet(", the copy as "));
    put(out, encoding_name(work.copy_encoding));
  }
  put(out, ".\n");
}

// How the sheet shows the faults: a terminal highlights them, a file or a
// pipe gets marker lines under them.
enum class SheetMarks { MARKER_LINES, HIGHLIGHTS };

void make_sheet(MarkingWork& work, const MarkOutputs& outputs, SheetMarks marks, TextOut& out) {
  // The names take at most 8 bytes a column of the line.
  char heading_bytes[SHEET_COLUMNS * 8 + 256];
  TextOut heading{heading_bytes, sizeof heading_bytes};
  put_heading(outputs, heading);
  SheetInput input{work.sent,      work.copied,    work.alignment,
                   work.mark,      heading.text(), marks == SheetMarks::HIGHLIGHTS,
                   &work.rule_mark};
  write_sheet(input, out);
  put_readings(work, outputs, out);
  if (outputs.groups_sent >= 0) {
    char early[200];
    std::snprintf(early, sizeof early, tr_sheet("\nCopy ended early: the %d groups sent of %d were marked.\n"),
                  outputs.groups_sent, outputs.groups_total);
    put(out, early);
  }
  if (outputs.band != nullptr && outputs.band[0] != '\0') {
    char band[300];
    std::snprintf(band, sizeof band, tr_sheet("\nHeard through the band: %s.\n"), outputs.band);
    put(out, band);
  }
  put(out, outputs.after_sheet);
}

void keep_history(MarkingWork& work, const MarkOutputs& outputs) {
  const MarkCounts& counts = work.mark.counts;
  HistoryMark entry{{},
                    outputs.file_name,
                    outputs.wpm,
                    counts.characters,
                    counts.errors,
                    counts.wrong,
                    counts.missed,
                    counts.extra,
                    {},
                    outputs.character_wpm,
                    counts.max_errors,
                    work.rule_mark.passed ? Verdict::PASSED : Verdict::NOT_PASSED,
                    outputs.band_field != nullptr ? outputs.band_field : "",
                    work.rule_mark.rule != nullptr ? work.rule_mark.rule->name : std::string_view()};
  keep_history_line(outputs.command, entry, work.mark);
}

}  // namespace

void keep_history_line(const char* command, HistoryMark entry, const CopyMark& mark) {
  char reason[200] = "";
  HistoryPath where = find_history(MissingDirectory::MAKE);
  bool kept = false;
  if (where.ok) {
    char when[32] = "";
    local_timestamp(when, sizeof when);
    entry.when = when;
    char line_bytes[MAX_SENT_SIGNS * 16 + 4096 + 256];
    TextOut line{line_bytes, sizeof line_bytes};
    write_history_line(entry, mark, line);
    kept = !line.full && append_history_line(where, line.text(), reason, sizeof reason);
  } else {
    std::snprintf(reason, sizeof reason, "%s", where.reason);
  }
  if (!kept) complain_not_kept(command, tr("the history was not kept ("), where.path, reason);
}

namespace {

// A test's rule has its own allowance.
MarkOptionTaken refuse_both(Refusal& why) {
  say_refusal(why, tr("--rules and --max-errors cannot go together: the rule sets what passes"), "");
  return MarkOptionTaken::REFUSED;
}

}  // namespace

MarkOptionTaken take_mark_option(const OptionItem& item, MarkOptions& options, Refusal& why) {
  switch (item.option) {
    case MARK_MAX_ERRORS: {
      unsigned count = 0;
      if (!read_number_value(item, 0, 100000, count, why)) return MarkOptionTaken::REFUSED;
      if (options.rule != nullptr) return refuse_both(why);
      options.max_errors = static_cast<int>(count);
      return MarkOptionTaken::TAKEN;
    }
    case MARK_JSON: options.json = true; return MarkOptionTaken::TAKEN;
    case MARK_SHEET: options.sheet = item.value; return MarkOptionTaken::TAKEN;
    case MARK_NO_HISTORY: options.history = false; return MarkOptionTaken::TAKEN;
    case MARK_RULES:
      options.rule = find_exam_rule(item.value);
      if (options.rule == nullptr) {
        say_refusal(why, tr("--rules wants it, fcc1, fcc13, fcc20, rsgb or nzart, not '%s'"), item.value);
        return MarkOptionTaken::REFUSED;
      }
      if (options.max_errors >= 0) return refuse_both(why);
      return MarkOptionTaken::TAKEN;
    default: return MarkOptionTaken::NOT_MARK;
  }
}

namespace {

// --sheet - is a file of that name, not standard output, which has the
// sheet already.
const char* sheet_file(const char* sheet) { return std::strcmp(sheet, "-") == 0 ? "./-" : sheet; }

void complain_about_sheet(const char* command, const char* sheet, const char* reason) {
  char text[400];
  TextOut name{text, sizeof text - 1};
  put(name, tr("cannot write the sheet to '"));
  put_shown_name(name, sheet, 200);
  put(name, "': ");
  put(name, reason);
  text[name.length] = '\0';
  complain(command, text);
}

// Whether OUT ends at the text `name` stands for. A device's name is never
// opened to see: its reading refuses it.
bool sheet_replaces(const char* sheet, const char* name) {
  return name != nullptr && !device_name_refused(name, FileUse::READ) &&
         same_file(sheet_file(sheet), DashStream::OUTPUT, name, DashStream::INPUT);
}

}  // namespace

bool sheet_path_allowed(const char* command, const char* sheet, const char* file_name, const char* copy_name) {
  if (sheet == nullptr) return true;
  if (int refusal = output_file_refusal(sheet_file(sheet))) {
    char reason[120];
    file_reason(refusal, reason, sizeof reason);
    complain_about_sheet(command, sheet, reason);
    return false;
  }
  bool over_file = sheet_replaces(sheet, file_name);
  if (!over_file && !sheet_replaces(sheet, copy_name)) return true;
  char text[400];
  TextOut line{text, sizeof text - 1};
  put(line, "--sheet '");
  put_shown_name(line, sheet, 200);
  put(line, over_file ? tr("' is FILE itself: the sheet would replace the practice file; nothing was written")
                      : tr("' is COPY itself: the sheet would replace the copy; nothing was written"));
  text[line.length] = '\0';
  complain(command, text);
  return false;
}

int put_mark_outputs(MarkingWork& work, const MarkOutputs& outputs) {
  int status = work.rule_mark.passed ? STATUS_PASSED : STATUS_NOT_PASSED;
  TextOut out{work.output, sizeof work.output};
  if (outputs.json) {
    int groups_total = outputs.groups_sent >= 0 ? outputs.groups_total : -1;
    write_mark_json(work.sent, work.copied, work.alignment, work.mark, {work.file.encoding, work.copy_encoding}, out,
                    groups_total, &work.rule_mark);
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
    if (!write_text_file(sheet_file(outputs.sheet_path), sheet.text(), reason, sizeof reason)) {
      complain_about_sheet(outputs.command, outputs.sheet_path, reason);
      status = STATUS_TROUBLE;
    }
  }
  // Last, and only for a mark that reached every output: a mark that ended
  // in trouble is run again, and would be counted twice.
  if (outputs.history && status != STATUS_TROUBLE) keep_history(work, outputs);
  return status;
}

}  // namespace dorva

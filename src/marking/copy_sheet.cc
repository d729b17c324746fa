/*
 * Lays out a marked copy as text: write_sheet puts the heading, the groups, the totals, the
 * verdict of a rule if one was given, and the characters received wrong, in that order. put_groups
 * walks the sent groups with the extra ones between them, and put_place and put_column build them
 * in three parallel rows that flush_rows writes out. The rows must advance by the same number of
 * columns at every step, or the copied signs and marks no longer stand under what was sent.
 */
#include "marking/copy_sheet.h"

#include <cstdio>

#include "platform/text/language.h"

namespace dorva {
namespace {

constexpr int NUMBER_WIDTH = 4;  // " 12 " before the first group of a line
// Six bytes a column leave room for a sign of up to four UTF-8 bytes with a highlight character on
// each side.
constexpr int ROW_BYTES = SHEET_COLUMNS * 6 + 8;

// The three rows of one line of groups being built.
struct Rows {
  char sent_bytes[ROW_BYTES];
  char copied_bytes[ROW_BYTES];
  char marker_bytes[ROW_BYTES];
  TextOut sent{sent_bytes, ROW_BYTES};
  TextOut copied{copied_bytes, ROW_BYTES};
  TextOut marker{marker_bytes, ROW_BYTES};
  int columns = 0;  // 0: nothing on the line yet
};

// Writes out the finished line and empties the rows for the next. With no columns it does nothing,
// so put_groups can call it at the end whatever was left.
void flush_rows(Rows& rows, bool highlight, TextOut& out) {
  if (rows.columns == 0) return;
  put(out, rows.sent.text());
  put_char(out, '\n');
  put(out, rows.copied.text());
  put_char(out, '\n');
  if (!highlight) {
    // The marker line ends at its last mark.
    std::string_view marks = rows.marker.text();
    std::size_t end = marks.find_last_not_of(' ');
    // With no mark the line is empty but still written, so an unhighlighted block has four lines
    // with or without errors.
    put(out, marks.substr(0, end == std::string_view::npos ? 0 : end + 1));
    put_char(out, '\n');
  }
  put_char(out, '\n');
  rows.sent.length = rows.copied.length = rows.marker.length = 0;
  rows.columns = 0;
}

// Fills the margin from the right: 12 puts '2' at index 2 and '1' at index 1, and index 3 stays
// blank to part the number from the group. A first_group of 0 leaves the margin blank, as for an
// extra group or the rest of a split one.
void start_line(Rows& rows, int first_group) {
  char number[NUMBER_WIDTH + 1] = "    ";
  if (first_group > 0) {
    for (int at = NUMBER_WIDTH - 2; first_group > 0 && at >= 0; --at, first_group /= 10) {
      number[at] = static_cast<char>('0' + first_group % 10);
    }
  }
  put(rows.sent, std::string_view(number, NUMBER_WIDTH));
  put_repeated(rows.copied, " ", NUMBER_WIDTH);
  put_repeated(rows.marker, " ", NUMBER_WIDTH);
  rows.columns = NUMBER_WIDTH;
}

// One group to lay out. A sent group has its index as owner; the extra group at index 0 has owner
// -1, the one at index 1 has -2, so the two kinds cannot collide.
struct Place {
  int owner;         // as CopyMark::owner
  int group_number;  // 1-based number of a sent group; 0 for an extra group
};

// A column is as wide as the wider of its two signs (a prosign is "<SK>").
int column_width(const SheetInput& input, int k) {
  const Alignment& alignment = input.alignment;
  // An index below 0 means no sign on that side, where put_column shows a blank or MISSED_MARK,
  // one column either way.
  int sent = alignment.sent[k] < 0 ? 1 : written_width(input.sent.sign[alignment.sent[k]]);
  int copied = alignment.copied[k] < 0 ? 1 : written_width(input.copied.sign[alignment.copied[k]]);
  return sent > copied ? sent : copied;
}

int place_width(const SheetInput& input, int owner) {
  const CopyMark& mark = input.mark;
  const Alignment& alignment = input.alignment;
  int width = 0;
  for (int k = 0; k < alignment.count; ++k) width += mark.owner[k] == owner ? column_width(input, k) : 0;
  return width;
}

// Adds column k of the alignment to all three rows, padded to one width. With <SK> sent and K
// copied the width is 4: K gets three blanks after it, and the marker row gets '^' and three
// blanks.
void put_column(const SheetInput& input, int k, Rows& rows) {
  const Alignment& alignment = input.alignment;
  Step step = alignment.step[k];
  bool error = step != Step::match;
  int width = column_width(input, k);
  char32_t sent = step == Step::extra ? U' ' : input.sent.sign[alignment.sent[k]];
  put_written_sign(rows.sent, sent);
  put_repeated(rows.sent, " ", width - written_width(sent));
  char32_t copied = alignment.copied[k] < 0 ? MISSED_MARK : input.copied.sign[alignment.copied[k]];
  if (error && input.highlight) put_char(rows.copied, HIGHLIGHT_ON);
  put_written_sign(rows.copied, copied);
  if (error && input.highlight) put_char(rows.copied, HIGHLIGHT_OFF);
  // The padding comes after HIGHLIGHT_OFF, so only the sign itself is highlighted; the highlight
  // characters are not counted in rows.columns.
  put_repeated(rows.copied, " ", width - written_width(copied));
  put_char(rows.marker, error ? '^' : ' ');
  put_repeated(rows.marker, " ", width - 1);
  rows.columns += width;
}

// Lays out one group, on the current line if it fits whole with the blank before it. With groups
// five columns wide, the first ends at column 9 and each later one adds 6, so twelve end at 75 and
// the thirteenth, which would reach 81, starts a new line.
void put_place(const SheetInput& input, Place place, Rows& rows, TextOut& out) {
  const Alignment& alignment = input.alignment;
  int width = place_width(input, place.owner);
  if (width == 0) return;
  bool fits = rows.columns + 1 + width <= SHEET_COLUMNS;
  if (rows.columns > 0 && !fits) flush_rows(rows, input.highlight, out);
  if (rows.columns == 0) {
    start_line(rows, place.group_number);
  } else {
    put_char(rows.sent, ' ');
    put_char(rows.copied, ' ');
    put_char(rows.marker, ' ');
    ++rows.columns;
  }
  for (int k = 0; k < alignment.count; ++k) {
    if (input.mark.owner[k] != place.owner) continue;
    // A group wider than a line goes on over the next ones.
    if (rows.columns + column_width(input, k) > SHEET_COLUMNS) {
      // Reached only when the group began a line and is wider than the 76 columns beside the
      // margin; its number is not repeated.
      flush_rows(rows, input.highlight, out);
      start_line(rows, 0);
    }
    put_column(input, k, rows);
  }
}

// Goes one step past the last sent group so that extra groups standing after it are shown too. An
// extra group with `after` 0 comes before the first group; the list is walked once, so ascending
// order of `after` is expected.
void put_groups(const SheetInput& input, TextOut& out) {
  Rows rows;
  const CopyMark& mark = input.mark;
  int extra = 0;
  for (int group = 0; group <= input.sent.groups; ++group) {
    for (; extra < mark.extra_group_count && mark.extra_groups[extra].after <= group; ++extra) {
      put_place(input, Place{-(extra + 1), 0}, rows, out);
    }
    if (group < input.sent.groups) put_place(input, Place{group, group + 1}, rows, out);
  }
  flush_rows(rows, input.highlight, out);
}

int utf8_columns(std::string_view text) {
  int columns = 0;
  for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return columns;
}

void put_verdict(bool passed, TextOut& out) {
  put(out, passed ? tr_sheet(": test PASSED\n") : tr_sheet(": test NOT passed\n"));
}

void put_totals(const MarkCounts& counts, bool by_rule, TextOut& out) {
  char percent_bytes[16];
  TextOut percent{percent_bytes, sizeof percent_bytes - 1};
  put_percent(percent, counts.errors, counts.characters);
  percent_bytes[percent.length] = '\0';
  char line[400];
  if (by_rule) {
    // A test's rule gives the verdict on the lines after this one.
    std::snprintf(line, sizeof line, tr_sheet("Characters sent %d, errors %d (%s %%): wrong %d, missed %d, extra %d\n"),
                  counts.characters, counts.errors, percent_bytes, counts.wrong, counts.missed, counts.extra);
    put(out, line);
    return;
  }
  // This form ends without a line break because put_verdict goes on along the same line. A
  // translation must keep the conversions in this order, since the arguments are matched by
  // position.
  std::snprintf(line, sizeof line,
                tr_sheet("Characters sent %d, errors %d (%s %%): wrong %d, missed %d, extra %d\nErrors allowed %d"),
                counts.characters, counts.errors, percent_bytes, counts.wrong, counts.missed, counts.extra,
                counts.max_errors);
  put(out, line);
  put_verdict(counts.passed, out);
}

const char* rule_title(const ExamRule& rule) {
  switch (rule.pass) {
    case RulePass::CAPPED_GROUPS: return tr_sheet("the Italian receiving test");
    case RulePass::SOLID_COPY:
      // The higher limit is tested first, as a solid_run of 100 would also pass the test for 65.
      if (rule.solid_run >= 100) return tr_sheet("the US Element 1C, 20 words per minute");
      if (rule.solid_run >= 65) return tr_sheet("the US Element 1B, 13 words per minute");
      return tr_sheet("the US Element 1, 5 words per minute");
    case RulePass::PART_ERRORS: return tr_sheet("the British certificate of competency");
    case RulePass::ERRORS: break;
  }
  return tr_sheet("the New Zealand receiving test");
}

// "12 (3 errors), 30 (5 errors)": the groups by their number from 1, on the
// one line (the sheet shows each group's errors already; the JSON lists them
// all): those that do not fit are left for "…".
void put_capped_groups(const RuleMark& rule_mark, int column, TextOut& out) {
  // The English label takes 50 columns; "12 (3 errors)" brings the line to 63, and ", 30 (5
  // errors)" would bring it to 78. That is written if it is the last entry, but with more to come
  // 78 + 3 passes 80 and ", …" takes its place.
  for (int i = 0; i < rule_mark.capped_count; ++i) {
    char bytes[64];
    TextOut entry{bytes, sizeof bytes};
    if (i > 0) put(entry, ", ");
    put_number(entry, rule_mark.capped_owner[i] + 1);
    put(entry, " (");
    put_number(entry, rule_mark.capped_errors[i]);
    put(entry, tr_sheet(" errors)"));
    int width = utf8_columns(entry.text());
    bool last = i + 1 == rule_mark.capped_count;
    // Room is kept for ", …" unless this is the last.
    if (column + width + (last ? 0 : 3) > SHEET_COLUMNS) {
      put(out, ", …");
      return;
    }
    put(out, entry.text());
    column += width;
  }
}

// The verdict by a test's rule and what decided it.
void put_rule(const SheetInput& input, const RuleMark& rule_mark, TextOut& out) {
  // Both rule pointers must be set, which write_sheet checks. Each case leaves its last line open
  // for put_verdict to finish.
  const ExamRule& rule = *rule_mark.rule;
  char line[400];
  // TRANSLATORS: "Rule it, the Italian receiving test".
  std::snprintf(line, sizeof line, tr_sheet("Rule %.*s, %s\n"), static_cast<int>(rule.name.size()), rule.name.data(),
                rule_title(rule));
  put(out, line);
  switch (rule.pass) {
    case RulePass::CAPPED_GROUPS:
      if (rule_mark.capped_count > 0) {
        const char* label = tr_sheet("Groups with more than two errors, counted as two: ");
        put(out, label);
        put_capped_groups(rule_mark, utf8_columns(label), out);
        put_char(out, '\n');
      }
      if (input.mark.extra_group_count > 0) {
        std::snprintf(line, sizeof line, tr_sheet("Extra groups, two errors each: %d\n"), input.mark.extra_group_count);
        put(out, line);
      }
      std::snprintf(line, sizeof line, tr_sheet("Errors as the rule counts them %d, allowed %d"), rule_mark.errors,
                    rule.max_errors);
      put(out, line);
      break;
    case RulePass::SOLID_COPY: {
      const SolidRun& run = rule_mark.longest;
      // `first` and `last` index the sent signs, which give the group numbers; below 0 there is no
      // run to look up.
      if (run.first < 0) {
        put(out, tr_sheet("No character copied right"));
      } else {
        std::snprintf(line, sizeof line,
                      tr_sheet("Longest solid copy: %d characters in a row, from group %d to group %d\n"
                               "(figures, punctuation and prosigns count two), %d needed"),
                      run.count, input.sent.group[run.first] + 1, input.sent.group[run.last] + 1, rule.solid_run);
        put(out, line);
      }
      break;
    }
    case RulePass::PART_ERRORS:
      std::snprintf(line, sizeof line,
                    tr_sheet("Errors in the text %d, allowed %d; in the figure groups %d, allowed %d"),
                    rule_mark.text_errors, rule.max_errors, rule_mark.figure_errors, rule.max_figure_errors);
      put(out, line);
      break;
    case RulePass::ERRORS:
      std::snprintf(line, sizeof line, tr_sheet("Errors %d, allowed %d"), rule_mark.errors, rule.max_errors);
      put(out, line);
      break;
  }
  put_verdict(rule_mark.passed, out);
}

void put_times(TextOut& out, int count) {
  put_number(out, count);
  // TRANSLATORS: after a count: "S 1 time", "S 3 times".
  put(out, count == 1 ? tr_sheet(" time") : tr_sheet(" times"));
}

// One character's entry: "H 4/10 → S 3 volte, mancato 1 volta".
void put_character(const CopyMark& mark, const CharacterErrors& entry, TextOut& out) {
  put_written_sign(out, entry.sign);
  put_char(out, ' ');
  put_number(out, entry.wrong + entry.missed);
  put_char(out, '/');
  put_number(out, entry.sent);
  // The arrow goes before the first confusion and commas before the rest. With no wrong copies,
  // the missed count follows the fraction directly: "H 2/10 missed 2 times".
  const char* separator = " → ";
  for (int i = 0; i < mark.confusion_count; ++i) {
    const Confusion& confusion = mark.confusions[i];
    if (confusion.sent != entry.sign) continue;
    put(out, separator);
    put_written_sign(out, confusion.taken_for);
    put_char(out, ' ');
    put_times(out, confusion.count);
    separator = ", ";
  }
  if (entry.missed > 0) {
    // TRANSLATORS: "H 4/10 → S 3 times, missed 1 time".
    put(out, entry.wrong > 0 ? tr_sheet(", missed ") : tr_sheet(" missed "));
    put_times(out, entry.missed);
  }
}

// Two entries a line where they fit in half a line each.
void put_characters(const CopyMark& mark, TextOut& out) {
  bool any = false;
  for (int i = 0; i < mark.character_count; ++i) {
    any = any || mark.characters[i].wrong + mark.characters[i].missed > 0;
  }
  if (!any) {
    // Extra characters are errors of no sent character: said so, lest the
    // line read as a faultless copy under a count of errors.
    int extra = mark.counts.extra;
    if (extra == 0) {
      put(out, tr_sheet("No character wrong.\n"));
      return;
    }
    put(out, tr_sheet("No character sent was wrong, but "));
    put_number(out, extra);
    put(out, extra == 1 ? tr_sheet(" extra character.\n") : tr_sheet(" extra characters.\n"));
    return;
  }
  put(out, tr_sheet("Characters wrong (errors/sent → taken for):\n"));
  constexpr int HALF = SHEET_COLUMNS / 2;
  int column = 0;
  for (int i = 0; i < mark.character_count; ++i) {
    const CharacterErrors& entry = mark.characters[i];
    if (entry.wrong + entry.missed == 0) continue;
    char bytes[SHEET_COLUMNS * 8];
    TextOut text{bytes, sizeof bytes};
    put_character(mark, entry, text);
    int width = utf8_columns(text.text());
    // An entry 20 columns wide ends at 22 with its indent, is padded by 18, and the next starts at
    // column 40. An entry of 40 or more columns does not join an open line.
    if (column > 0 && (column > HALF || width >= HALF)) {
      put_char(out, '\n');
      column = 0;
    }
    if (column > 0) {
      put_repeated(out, " ", HALF - column);
      column = HALF;
    }
    put(out, "  ");
    put(out, text.text());
    column += 2 + width;
    if (column > HALF) {
      put_char(out, '\n');
      column = 0;
    }
  }
  if (column > 0) put_char(out, '\n');
}

}  // namespace

void put_percent(TextOut& out, int part, int whole) {
  // Works in tenths of a percent, rounded half up by adding whole / 2: 1 of 16 is (1000 + 8) / 16
  // = 63, shown as 6.3. The LL keeps the product from overflowing an int, and a whole of 0 gives
  // 0.0.
  long long tenths = whole > 0 ? (part * 1000LL + whole / 2) / whole : 0;
  put_number(out, tenths / 10);
  // TRANSLATORS: the decimal point of a percentage, "10.0 %"; Italian has a comma.
  put(out, tr_sheet("."));
  put_number(out, tenths % 10);
}

void write_sheet(const SheetInput& input, TextOut& out) {
  put(out, input.heading);
  put(out, "\n\n");
  put_groups(input, out);
  // A RuleMark without a rule counts as no rule, and put_totals then gives the verdict itself.
  bool by_rule = input.rule != nullptr && input.rule->rule != nullptr;
  put_totals(input.mark.counts, by_rule, out);
  if (by_rule) put_rule(input, *input.rule, out);
  put_characters(input.mark, out);
}

}  // namespace dorva

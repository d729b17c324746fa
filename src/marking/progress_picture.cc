#include "marking/progress_picture.h"

#include <algorithm>

#include "marking/copy_sheet.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

constexpr int BAR_COLUMNS = 40;

// A bar of `part` of `whole` over BAR_COLUMNS columns, in eighths with blocks.
void put_bar(TextOut& out, long long part, long long whole, bool blocks) {
  if (whole <= 0) return;
  long long eighths = std::min<long long>(part * BAR_COLUMNS * 8 / whole, BAR_COLUMNS * 8LL);
  if (!blocks) {
    put_repeated(out, "#", static_cast<int>((eighths + 4) / 8));
    return;
  }
  put_repeated(out, "█", static_cast<int>(eighths / 8));
  static constexpr const char* PARTS[] = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉"};
  put(out, PARTS[eighths % 8]);
}

// A rate as a fraction in thousandths, so bars compare across marks.
long long per_mille(long long part, long long whole) { return whole > 0 ? part * 1000 / whole : 0; }

void put_padded(TextOut& out, std::string_view text, int width) {
  put(out, text);
  int columns = 0;
  for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  put_repeated(out, " ", width - columns);
}

// The end of a row of a breakdown: a rate of errors, a count and the bar.
struct RateRow {
  long long errors;
  long long total;
  int rate_width;  // the rate's column
  int least_gap;   // the spaces before the rate when it is wider
  long long count;
  int count_width;
};

void put_rate_row(TextOut& out, const RateRow& row, long long top, bool blocks) {
  char rate_bytes[16];
  TextOut rate{rate_bytes, sizeof rate_bytes};
  put_percent(rate, static_cast<int>(std::min<long long>(row.errors, 1 << 30)),
              static_cast<int>(std::min<long long>(row.total, 1 << 30)));
  put_repeated(out, " ", std::max(row.least_gap, row.rate_width - static_cast<int>(rate.length)));
  put(out, rate.text());
  put(out, " % ");
  char count_bytes[24];
  TextOut count{count_bytes, sizeof count_bytes};
  put_number(count, row.count);
  put_repeated(out, " ", row.count_width - static_cast<int>(count.length));
  put(out, count.text());
  put_char(out, ' ');
  put_bar(out, per_mille(row.errors, row.total), top, blocks);
  put_char(out, '\n');
}

constexpr int RECENT_BAR_COLUMNS = 28;

// TRANSLATORS: the months' names; a short date takes their first three bytes.
constexpr const char* MONTHS[] = {tr_sheet_noop("January"), tr_sheet_noop("February"), tr_sheet_noop("March"),
                                  tr_sheet_noop("April"),   tr_sheet_noop("May"),      tr_sheet_noop("June"),
                                  tr_sheet_noop("July"),    tr_sheet_noop("August"),   tr_sheet_noop("September"),
                                  tr_sheet_noop("October"), tr_sheet_noop("November"), tr_sheet_noop("December")};

// The month of `when` (2026-12-25T18:30:00), 1 to 12, or 0 for none.
int month_of(std::string_view when) {
  int month = (when[5] - '0') * 10 + (when[6] - '0');
  return month >= 1 && month <= 12 ? month : 0;
}

// "25 dicembre 2026": an Italian reads 12-01 as the 12th of January.
void put_long_date(TextOut& out, std::string_view when) {
  int month = month_of(when);
  if (month == 0) {
    put(out, when.substr(0, 10));
    return;
  }
  put(out, when.substr(when[8] == '0' ? 9 : 8, when[8] == '0' ? 1 : 2));
  put_char(out, ' ');
  put(out, tr_sheet(MONTHS[month - 1]));
  put_char(out, ' ');
  put(out, when.substr(0, 4));
}

// "25 dic 18:30", the day over two columns.
void put_short_date(TextOut& out, std::string_view when) {
  int month = month_of(when);
  if (month == 0) {
    put(out, when.substr(5, 5));
    put_char(out, ' ');
  } else {
    put_char(out, when[8] == '0' ? ' ' : when[8]);
    put_char(out, when[9]);
    put_char(out, ' ');
    put(out, std::string_view(tr_sheet(MONTHS[month - 1])).substr(0, 3));
  }
  put_char(out, ' ');
  put(out, when.substr(11, 5));
}

// "30/15" for the speed of the characters and the effective one, one
// number when they are the same or only one is known, else "-".
void put_speeds(TextOut& out, const HistoryMark& mark) {
  if (mark.character_wpm > 0 && mark.wpm > 0 && mark.character_wpm != mark.wpm) {
    put_number(out, mark.character_wpm);
    put_char(out, '/');
    put_number(out, mark.wpm);
  } else if (mark.character_wpm > 0 || mark.wpm > 0) {
    put_number(out, mark.wpm > 0 ? mark.wpm : mark.character_wpm);
  } else {
    put_char(out, '-');
  }
}

// A bar of `part` of `whole` over RECENT_BAR_COLUMNS columns, crossed at
// `line` of `whole` by the line of the allowance.
void put_bar_and_line(TextOut& out, long long part, long long line, long long whole, bool blocks) {
  if (whole <= 0) return;
  long long eighths = std::min<long long>(part * RECENT_BAR_COLUMNS * 8 / whole, RECENT_BAR_COLUMNS * 8LL);
  long long filled = blocks ? (eighths + 7) / 8 : (eighths + 4) / 8;
  long long line_column = std::min<long long>(line * RECENT_BAR_COLUMNS / whole, RECENT_BAR_COLUMNS - 1);
  static constexpr const char* PARTS[] = {" ", "▏", "▎", "▍", "▌", "▋", "▊", "▉"};
  for (long long column = 0; column < std::max(filled, line_column + 1); ++column) {
    if (column == line_column) {
      put(out, blocks ? "│" : "|");
    } else if (column >= filled) {
      put_char(out, ' ');
    } else if (!blocks) {
      put_char(out, '#');
    } else {
      long long left = eighths - column * 8;
      put(out, left >= 8 ? "█" : PARTS[left]);
    }
  }
}

void put_recent(const Progress& progress, bool blocks, TextOut& out) {
  // One line, as before: a picture that fits the window is not paged.
  // Not a printf format. xgettext:no-c-format
  const char* heading = tr_sheet("The last marks (character/effective speed, errors in %, | the allowance):\n");
  if (blocks) {
    // The same, with the allowance's line drawn as the bars draw it.
    // Not a printf format. xgettext:no-c-format
    heading = tr_sheet("The last marks (character/effective speed, errors in %, │ the allowance):\n");
  }
  put(out, heading);
  long long top = 50;  // 5 %: the scale never shows less
  for (int i = 0; i < progress.recent_count; ++i) {
    const HistoryMark& mark = recent_mark(progress, i);
    top = std::max(top, per_mille(mark.errors, mark.characters));
    top = std::max(top, per_mille(mark_allowance(mark), mark.characters));
  }
  for (int i = 0; i < progress.recent_count; ++i) {
    const HistoryMark& mark = recent_mark(progress, i);
    // "25 dic 18:30 ESAME      30/15  2,5 % superata     ██▌        │"
    put_short_date(out, mark.when);
    put_char(out, ' ');
    char name_bytes[64];
    TextOut name{name_bytes, sizeof name_bytes};
    put_shown_name(name, mark.file, 10);
    put_padded(out, name.text(), 11);
    char speed_bytes[16];
    TextOut speeds{speed_bytes, sizeof speed_bytes};
    put_speeds(speeds, mark);
    put_repeated(out, " ", 5 - static_cast<int>(speeds.length));
    put(out, speeds.text());
    put_char(out, ' ');
    char rate_bytes[16];
    TextOut rate{rate_bytes, sizeof rate_bytes};
    put_percent(rate, mark.errors, mark.characters);
    put_repeated(out, " ", 5 - static_cast<int>(rate.length));
    put(out, rate.text());
    put(out, " % ");
    // TRANSLATORS: the verdict of a mark, in a column of 13.
    put_padded(out, mark_passed(mark) ? tr_sheet("passed") : tr_sheet("NOT passed"), 13);
    put_bar_and_line(out, per_mille(mark.errors, mark.characters), per_mille(mark_allowance(mark), mark.characters),
                     top, blocks);
    put_char(out, '\n');
  }
}

// "Mock tests (passed/taken): it 2/3, fcc1 1/1": the marks by a test's rule
// on a line of their own, below the last marks.
void put_tests(const Progress& progress, TextOut& out) {
  bool any = false;
  for (int i = 0; i < RULE_COUNT; ++i) {
    if (progress.tests_taken[i] == 0) continue;
    put(out, any ? ", " : tr_sheet("Mock tests (passed/taken): "));
    any = true;
    put(out, EXAM_RULES[i].name);
    put_char(out, ' ');
    put_number(out, progress.tests_passed[i]);
    put_char(out, '/');
    put_number(out, progress.tests_taken[i]);
  }
  if (any) put_char(out, '\n');
}

void put_characters(const Progress& progress, bool blocks, TextOut& out) {
  if (progress.ranked == 0) {
    // TRANSLATORS: "No character sent 10 times yet: too early to judge."
    put(out, tr_sheet("No character sent "));
    put_number(out, MIN_SENT_TO_JUDGE);
    put(out, tr_sheet(" times yet: too early to judge.\n"));
    return;
  }
  put(out, tr_sheet("The characters from weakest to strongest (errors in %, times sent):\n"));
  long long top = 50;
  for (int i = 0; i < progress.ranked; ++i) {
    top = std::max(top, per_mille(progress.signs[i].errors, progress.signs[i].sent));
  }
  int shown = std::min(progress.ranked, RECENT_MARKS);
  for (int i = 0; i < shown; ++i) {
    const SignTotals& sign = progress.signs[i];
    put(out, "  ");
    put_written_sign(out, sign.sign);
    // A prosign, written <SK>, takes the room of the spaces before its rate
    // but one.
    put_rate_row(out, RateRow{sign.errors, sign.sent, 7 - (written_width(sign.sign) - 1), 1, sign.sent, 7}, top,
                 blocks);
  }
  if (progress.ranked > shown) {
    // TRANSLATORS: "  … and 12 more, stronger".
    put(out, tr_sheet("  … and "));
    put_number(out, progress.ranked - shown);
    put(out, tr_sheet(" more, stronger\n"));
  }
}

// TRANSLATORS: the bands of the breakdown by conditions, in a column of 24.
constexpr const char* BAND_NAMES[] = {tr_sheet_noop("clean tone"),      tr_sheet_noop("SNR 20 dB and more"),
                                      tr_sheet_noop("SNR 10 to 19 dB"), tr_sheet_noop("SNR 0 to 9 dB"),
                                      tr_sheet_noop("SNR below 0 dB"),  tr_sheet_noop("other, without noise")};

// The errors by the band's conditions, for the bands that have marks.
void put_bands(const Progress& progress, bool blocks, TextOut& out) {
  put(out, tr_sheet("Errors by the band's conditions (errors in %, marks):\n"));
  long long top = 50;
  for (const BandTotals& band : progress.bands) top = std::max(top, per_mille(band.errors, band.characters));
  for (int i = 0; i < BAND_CLASSES; ++i) {
    const BandTotals& band = progress.bands[i];
    if (band.marks == 0) continue;
    put(out, "  ");
    put_padded(out, tr_sheet(BAND_NAMES[i]), 24);
    put_rate_row(out, RateRow{band.errors, band.characters, 6, 0, band.marks, 5}, top, blocks);
  }
}

}  // namespace

void put_drill_line(const Progress& progress, TextOut& out) {
  if (progress.drills == 0) return;
  // TRANSLATORS: "Callsign drills: 3, the last scored 1240, the best 1500".
  put(out, tr_sheet("Callsign drills: "));
  put_number(out, progress.drills);
  put(out, tr_sheet(", the last scored "));
  put_number(out, progress.last_drill_score);
  put(out, tr_sheet(", the best "));
  put_number(out, progress.best_drill_score);
  put(out, ".\n");
}

void write_progress_picture(const Progress& progress, bool blocks, TextOut& out) {
  // TRANSLATORS: "Progress: 12 marks since 25 December 2026".
  put(out, tr_sheet("Progress: "));
  put_number(out, progress.marks);
  put(out, progress.marks == 1 ? tr_sheet(" mark") : tr_sheet(" marks"));
  put(out, tr_sheet(" since "));
  put_long_date(out, progress.first_when);
  put(out, "\n");
  put_drill_line(progress, out);
  put(out, "\n");
  put_recent(progress, blocks, out);
  put_tests(progress, out);
  put_char(out, '\n');
  put_characters(progress, blocks, out);
  put_char(out, '\n');
  // Only a history with marks heard through the band shows the breakdown.
  if (progress.any_band) {
    put_bands(progress, blocks, out);
    put_char(out, '\n');
  }
  char set_bytes[32];
  TextOut set{set_bytes, sizeof set_bytes};
  put_learning_set(progress, set);
  if (set.length == 0) {
    put(out, tr_sheet("No character to go over for now.\n"));
    return;
  }
  put(out, tr_sheet("To go over (at the learning mode's question of characters): "));
  put(out, set.text());
  put_char(out, '\n');
}

}  // namespace dorva

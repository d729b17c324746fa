// The marked sheet, in Italian, as UTF-8 text with '\n' line ends: the sent
// groups line by line with what was copied for each under them, then the
// totals and the verdict, then the characters that were not received right.
//
// On a terminal the wrong, missed and extra characters of the copied line
// are highlighted: the sheet holds HIGHLIGHT_ON before such a
// character and HIGHLIGHT_OFF after it, for the output to turn into
// the terminal's own. Elsewhere a line of '^' under the copied line marks them.
// A missed character shows as MISSED_MARK ('·'); an extra one has a blank
// above it. No line is wider than SHEET_COLUMNS.
#pragma once

#include <string_view>

#include "marking/aligner.h"
#include "marking/copy_mark.h"
#include "marking/copy_reader.h"
#include "marking/exam_rules.h"
#include "marking/text_out.h"
#include "platform/terminal/sheet_output.h"

namespace dorva {

inline constexpr int SHEET_COLUMNS = 80;

inline constexpr char32_t MISSED_MARK = 0xB7;

struct SheetInput {
  const Signs& sent;
  const Signs& copied;
  const Alignment& alignment;
  const CopyMark& mark;
  std::string_view heading;        // the first line, UTF-8
  bool highlight;                  // for a terminal: highlights, no marker lines
  const RuleMark* rule = nullptr;  // the verdict by a test's rule, when one was asked
};

void write_sheet(const SheetInput& input, TextOut& out);

// The percentage `part` of `whole` with one decimal and a comma: "2,1".
void put_percent(TextOut& out, int part, int whole);

}  // namespace dorva

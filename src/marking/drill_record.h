// The drills' results: one line per drill, tab-separated, '\n' ended,
// appended to drill.tsv beside the course's state:
//   when  character_wpm  answered  milliseconds  signs
// `when` is the local date and time as 2027-01-02T18:30:00; `answered` the
// characters answered right; `milliseconds` how long the drill took, from
// the first character heard to the last key; `signs` an entry per character
// drawn, "C:sent:wrong:ms,ms,...", apart by spaces: how often it was drawn,
// the wrong keys pressed for it, and the time of each right key at its first
// hearing.
//
// Fields are only ever added after the last one, so a later dorva's fields
// are passed over. A line that does not read is skipped and noted, and the
// rest still reads.
#pragma once

#include <cstddef>
#include <string_view>

#include "marking/course_order.h"
#include "marking/drill_session.h"
#include "marking/line_pieces.h"
#include "marking/text_out.h"

namespace dorva {

inline constexpr int DRILL_FIELDS = 5;  // the fields this dorva reads and writes
inline constexpr std::size_t DRILL_LINE_BYTES = 16384;
inline constexpr int NOTED_DAMAGED_DRILL_LINES = 5;
inline constexpr int KEPT_TIMES = 101;  // the latest times of each character, for its median
inline constexpr int CHART_DAYS = 28;   // the days a chart of practice shows, today the last

// The file's name beside the history's, in the same folder.
inline constexpr std::string_view DRILL_FILE_NAME = "drill.tsv";

void write_drill_line(std::string_view when, int character_wpm, const DrillSession& session, TextOut& out);

struct DrilledSign {
  char32_t sign;
  long long sent;
  long long wrong;
  int times[KEPT_TIMES];  // a ring from `first`
  int first;
  int time_count;
};

struct DrillRecord {
  int drills;   // lines read
  int damaged;  // lines skipped
  int damaged_line[NOTED_DAMAGED_DRILL_LINES];
  int today;                     // the last day of `day_ms`, counted as day_of counts
  long long day_ms[CHART_DAYS];  // the drills' time on each day up to today
  DrilledSign signs[MAX_ORDER_SIGNS];
  int sign_count;
  LinePieces<DRILL_LINE_BYTES> pieces;
};

// As the course's state is read: start, each piece in order, end.
void start_drill_record(DrillRecord& out, int today);
void add_drill_bytes(DrillRecord& out, std::string_view bytes);
void end_drill_record(DrillRecord& out);

// The character's record, or nullptr when no drill drew it.
const DrilledSign* drilled_sign(const DrillRecord& record, char32_t sign);

// The median of the character's latest times, ms; -1 when it has none.
int drilled_median_ms(const DrilledSign& sign);

}  // namespace dorva

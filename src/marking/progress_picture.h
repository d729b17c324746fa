// The progress as the terminal shows it, in Italian: the last marks with
// their bars, the characters weakest first, and the learning set.
#pragma once

#include "marking/progress.h"
#include "marking/text_out.h"

namespace dorva {

// With `blocks`, bars of Unicode block characters (eighths); else of '#'.
void write_progress_picture(const Progress& progress, bool blocks, TextOut& out);

// The callsign drills on a line of their own: how many, the last score and
// the best; nothing when there were none.
void put_drill_line(const Progress& progress, TextOut& out);

}  // namespace dorva

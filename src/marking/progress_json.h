// The progress as one JSON object for scripts, with a '\n' after it:
//   marks, damaged_lines,
//   recent: [{"when", "file", "wpm", "character_wpm" (null when unknown),
//             "characters", "errors", "max_errors", "passed"}],
//   characters: [{"character", "sent", "errors", "ranked"}] weakest first,
//   learning_set: the characters to go over, as one string.
#pragma once

#include "marking/progress.h"
#include "marking/text_out.h"

namespace dorva {

void write_progress_json(const Progress& progress, TextOut& out);

}  // namespace dorva

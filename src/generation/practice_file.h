// The layout every practice file shares: the header line, each group followed
// by one space, a line break after every fifth slot and one at the end. The
// file is written on channel 1.
#pragma once

#include "generation/practice_constants.h"
#include "services/text.h"

namespace dorva {

struct Run;

inline constexpr int PRACTICE_CHANNEL = 1;

struct PracticeFile {
  float column = 0.0f;  // slots on the current line: 0.0 to 4.0, a single real
};

// Opens the named file on channel 1 and writes the header line.
void open_practice_file(Run& run, PracticeFile& file, Text name);

// The bytes of one group, nothing else.
void write_group(Run& run, Text group);

// A space; after the fifth slot of a line, a line break.
void end_slot(Run& run, PracticeFile& file);

// The closing line break, then the close of channel 1.
void close_practice_file(Run& run);

}  // namespace dorva

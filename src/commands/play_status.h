// The status line of a text that plays: elapsed and remaining time, the
// groups sent of all, the speed, and the keys. It never shows the text.
#pragma once

#include <cstddef>

#include "morse/sample_source.h"

namespace dorva {

struct PlayStatus {
  PlayProgress progress;
  unsigned sample_rate;
  double words_per_minute;  // character speed
  double effective_wpm;     // Farnsworth speed; the same without it
  bool paused;
  bool keys;              // the keys are named on the line
  const char* band = "";  // the band's conditions, after the speed; empty for none
};

// Writes the line into `out` and returns its length in bytes: CR, the text,
// then blanks over what the line shown before (`shown_width` characters)
// held beyond it; `shown_width` becomes the new text's width. The text fits
// in `columns` - 1 cells, so the terminal never wraps it. 0 when `out` is
// too small (2 * columns bytes are always enough).
std::size_t format_play_status(const PlayStatus& status, int columns, std::size_t& shown_width, char* out,
                               std::size_t capacity);

}  // namespace dorva

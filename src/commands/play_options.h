// The arguments of `dorva play`:
//   dorva play [--wpm N] [--farnsworth N] [--tone HZ] [--volume DB] [--wav OUT]
//              [--encoding NAME] FILE
// Each option takes its value as the next argument or after '='.
#pragma once

#include "morse/text_reader.h"

namespace dorva {

struct PlayOptions {
  unsigned wpm;             // character speed, 5 to 60
  unsigned effective_wpm;   // Farnsworth speed, 5 to wpm (wpm when not given)
  unsigned tone_hz;         // 300 to 1500
  unsigned volume_db;       // the peak below full scale, 0 to 60
  const char* wav;          // the WAV file to write, "-" for standard output; null to play
  const char* file;         // the text, "-" for standard input
  EncodingChoice encoding;  // how the text is read
};

constexpr unsigned DEFAULT_WPM = 20;
constexpr unsigned DEFAULT_TONE_HZ = 600;
// Near the level of other programs on a laptop's speakers; --volume lowers it.
constexpr unsigned DEFAULT_VOLUME_DB = 6;

enum class PlayParse { run, help, refused };

struct PlayArguments {
  PlayParse parse;
  PlayOptions options;
  char message[300];  // for refused: one line naming what is wrong
};

// argv[0] is "play".
PlayArguments parse_play_arguments(int argc, const char* const* argv);

}  // namespace dorva

// The arguments of `dorva play`:
//   dorva play [--wpm N] [--farnsworth N] [--tone HZ] [--volume DB] [--wav OUT]
//              [--encoding NAME] [--strict] FILE
// Each option takes its value as the next argument or after '='. The options
// of the sound (--wpm, --farnsworth, --tone, --volume, --encoding, --strict) are read
// here for every command that sounds a text.
#pragma once

#include "commands/option_reader.h"
#include "morse/text_reader.h"

namespace dorva {

// How a text is sounded: the options play and copy share.
struct SoundOptions {
  unsigned wpm;             // character speed, 5 to 60
  unsigned effective_wpm;   // Farnsworth speed, 5 to wpm (wpm when not given)
  unsigned tone_hz;         // 300 to 1500
  unsigned volume_db;       // the peak below full scale, 0 to 60
  EncodingChoice encoding;  // how the text is read
  bool strict;              // a character left out of the sound (but '#') refuses the text
};

// The ids of the sound's options, in the tables of the commands that take them.
enum SoundOptionId { SOUND_WPM = 1, SOUND_FARNSWORTH, SOUND_TONE, SOUND_VOLUME, SOUND_ENCODING, SOUND_STRICT };

inline constexpr OptionEntry WPM_OPTION{"--wpm", OptionValue::REQUIRED, SOUND_WPM};
inline constexpr OptionEntry FARNSWORTH_OPTION{"--farnsworth", OptionValue::REQUIRED, SOUND_FARNSWORTH};
inline constexpr OptionEntry TONE_OPTION{"--tone", OptionValue::REQUIRED, SOUND_TONE};
inline constexpr OptionEntry VOLUME_OPTION{"--volume", OptionValue::REQUIRED, SOUND_VOLUME};
inline constexpr OptionEntry ENCODING_OPTION{"--encoding", OptionValue::REQUIRED, SOUND_ENCODING};
inline constexpr OptionEntry STRICT_OPTION{"--strict", OptionValue::NONE, SOUND_STRICT};

enum class SoundOptionTaken { TAKEN, REFUSED, NOT_SOUND };

SoundOptions default_sound_options();

// Reads `item` when it is one of the sound's options; REFUSED with the phrase
// in `why` when its value is wrong.
SoundOptionTaken take_sound_option(const OptionItem& item, SoundOptions& options, Refusal& why);

// After the last option: the effective speed defaults to the character speed
// and is never above it; false with the phrase in `why`.
bool finish_sound_options(SoundOptions& options, Refusal& why);

struct PlayOptions : SoundOptions {
  const char* wav;   // the WAV file to write, "-" for standard output; null to play
  const char* file;  // the text, "-" for standard input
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

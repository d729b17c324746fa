// The arguments of `dorva play`:
//   dorva play [--wpm N] [--farnsworth N] [--tone HZ] [--volume DB] [--wav OUT]
//              [--encoding NAME] [--strict] FILE
// Each option takes its value as the next argument or after '='. The options
// of the sound (--wpm, --farnsworth, --tone, --volume, --encoding, --strict) are read
// here for every command that sounds a text.
#pragma once

#include <cstddef>

#include "commands/option_reader.h"
#include "morse/band_conditions.h"
#include "morse/text_reader.h"

namespace dorva {

// How a text is sounded: the options play and copy share.
struct SoundOptions {
  unsigned wpm;             // character speed, 5 to 60
  unsigned effective_wpm;   // Farnsworth speed, 5 to wpm (wpm when not given)
  unsigned tone_hz;         // 300 to 1500
  unsigned volume_db;       // the peak below full scale, 0 to 60
  EncodingChoice encoding;  // how the text is read
  BandSettings band;        // the band's conditions (CLEAN_BAND for none)
  bool seed_given;          // --seed was given; else one is drawn when it matters
  bool strict;              // a character left out of the sound (but '#') refuses the text
};

// The ids of the sound's options, in the tables of the commands that take them.
enum SoundOptionId {
  SOUND_WPM = 1,
  SOUND_FARNSWORTH,
  SOUND_TONE,
  SOUND_VOLUME,
  SOUND_ENCODING,
  SOUND_SEED,
  SOUND_SNR,
  SOUND_BAND,
  SOUND_QSB,
  SOUND_QSB_RATE,
  SOUND_QRN,
  SOUND_QRM,
  SOUND_FIST,
  SOUND_WEIGHT,
  SOUND_STRICT
};

inline constexpr OptionEntry WPM_OPTION{"--wpm", OptionValue::REQUIRED, SOUND_WPM};
inline constexpr OptionEntry FARNSWORTH_OPTION{"--farnsworth", OptionValue::REQUIRED, SOUND_FARNSWORTH};
inline constexpr OptionEntry TONE_OPTION{"--tone", OptionValue::REQUIRED, SOUND_TONE};
inline constexpr OptionEntry VOLUME_OPTION{"--volume", OptionValue::REQUIRED, SOUND_VOLUME};
inline constexpr OptionEntry ENCODING_OPTION{"--encoding", OptionValue::REQUIRED, SOUND_ENCODING};
// The band's conditions, which every command that sounds a text takes too.
// The highest seed of the band's conditions: six digits, easy to write down
// and type again.
inline constexpr unsigned MAX_BAND_SEED = 999999;
inline constexpr OptionEntry SEED_OPTION{"--seed", OptionValue::REQUIRED, SOUND_SEED};
inline constexpr OptionEntry SNR_OPTION{"--snr", OptionValue::REQUIRED, SOUND_SNR};
inline constexpr OptionEntry BAND_OPTION{"--band", OptionValue::REQUIRED, SOUND_BAND};
inline constexpr OptionEntry QSB_OPTION{"--qsb", OptionValue::REQUIRED, SOUND_QSB};
inline constexpr OptionEntry QSB_RATE_OPTION{"--qsb-rate", OptionValue::REQUIRED, SOUND_QSB_RATE};
inline constexpr OptionEntry QRN_OPTION{"--qrn", OptionValue::REQUIRED, SOUND_QRN};
inline constexpr OptionEntry QRM_OPTION{"--qrm", OptionValue::REQUIRED, SOUND_QRM};
inline constexpr OptionEntry FIST_OPTION{"--fist", OptionValue::REQUIRED, SOUND_FIST};
inline constexpr OptionEntry WEIGHT_OPTION{"--weight", OptionValue::REQUIRED, SOUND_WEIGHT};
inline constexpr OptionEntry STRICT_OPTION{"--strict", OptionValue::NONE, SOUND_STRICT};

enum class SoundOptionTaken { TAKEN, REFUSED, NOT_SOUND };

SoundOptions default_sound_options();

// Reads `item` when it is one of the sound's options; REFUSED with the phrase
// in `why` when its value is wrong.
SoundOptionTaken take_sound_option(const OptionItem& item, SoundOptions& options, Refusal& why);

// After the last option: the effective speed defaults to the character speed
// and is never above it; false with the phrase in `why`. A seed is drawn
// when the conditions need one and none was given.

bool finish_sound_options(SoundOptions& options, Refusal& why);

// The conditions in force as one phrase ("seed 4711, SNR 10 dB in 500 Hz,
// QSB 10 dB at 0.20 Hz, ..."); empty for a clean band.
// The phrase as a command's line says it, as a sheet does, or briefly for a
// status line or a screen's header (no seed, no stations' pitches; in the
// language of the sheets).
enum class BandText { LINE, SHEET, BRIEF };
void describe_band(const BandSettings& band, char* out, std::size_t size, BandText text = BandText::LINE);

// The conditions as the history keeps them: "seed:4711,snr:10,band:500,
// qsb:10,qsb-rate:20,qrn:1,qrm:2,fist:10,weight:35" with only those in
// force ("-" for a clean band); the rate in hundredths, the weight in tenths.
void put_band_field(const BandSettings& band, char* out, std::size_t size);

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

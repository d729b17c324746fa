/*
 * Turns the command line of `dorva play` into a PlayArguments: a run with complete options, a call
 * for help, or a refusal with its message. The option reader hands over one item at a time, which
 * goes either to the file and WAV names or to the shared sound options, and from there to the
 * band's conditions. Values are checked one by one as they come; what depends on several options,
 * or on one being absent, waits until the last has been read. Two writers turn the finished band
 * settings back into text, one as a translated phrase for people, the other as fixed keys and raw
 * numbers.
 */
#include "commands/play_options.h"

#include <cstdio>

#include "commands/option_number.h"
#include "platform/text/language.h"
#include "services/seeded_random.h"

namespace dorva {
namespace {

// Lies above the SoundOptionId values (1 to 15), since both kinds of id share one table and arrive
// in the same `item.option`.
enum PlayOption { WAV = 100 };

constexpr OptionEntry PLAY_OPTIONS[] = {
    WPM_OPTION,      FARNSWORTH_OPTION, TONE_OPTION,   VOLUME_OPTION,
    ENCODING_OPTION, SEED_OPTION,       SNR_OPTION,    BAND_OPTION,
    QSB_OPTION,      QSB_RATE_OPTION,   QRN_OPTION,    QRM_OPTION,
    FIST_OPTION,     WEIGHT_OPTION,     STRICT_OPTION, {"--wav", OptionValue::REQUIRED, WAV},
};

// A number with up to `decimals` digits after a point ("0.2", "3"), in units
// of 10^-decimals, within [low, high] of those units.
bool read_fixed_number(const char* text, int decimals, unsigned low, unsigned high, unsigned& value) {
  // The digits are gathered as if there were no point, then padded with zeros to the full number
  // of decimals. With two decimals "0.2" gathers 2 and becomes 20, while "3" becomes 300. `value`
  // is written only on success.
  unsigned whole = 0;
  int digits = 0;
  int after = -1;  // digits after the point; -1 before it
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '.' && after < 0) {
      after = 0;
      continue;
    }
    // A second point ends up here and is refused as no digit. Six digits at most, leading zeros
    // included, keep the padded number within 32 bits: 999999 with two decimals grows to 99999900.
    if (*c < '0' || *c > '9' || after == decimals || ++digits > 6) return false;
    whole = whole * 10 + static_cast<unsigned>(*c - '0');
    if (after >= 0) ++after;
  }
  // Refuses an empty text and a lone "."; ".5" and "5." both pass.
  if (digits == 0) return false;
  for (int i = after < 0 ? 0 : after; i < decimals; ++i) whole *= 10;
  if (whole < low || whole > high) return false;
  value = whole;
  return true;
}

// `low` and `high` are in the scaled units, but `range` is the text the user sees, so the two must
// be changed together: 5 and 200 with two decimals go with "0.05 to 2".
bool read_fixed_value(const OptionItem& item, int decimals, unsigned low, unsigned high, unsigned& value, Refusal& why,
                      const char* range) {
  if (read_fixed_number(item.value, decimals, low, high, value)) return true;
  say_refusal(why, tr("%s wants a number from %s, not '%s'"), item.argument, range, item.value);
  return false;
}

// The SNR: a whole number of dB from -10 to 30.
bool read_snr(const OptionItem& item, int& value, Refusal& why) {
  // The sign is taken off first and picks the limit for the magnitude: "-10" is read as 10 against
  // 10, "30" as 30 against 30, and "-12" is refused.
  bool negative = *item.value == '-';
  unsigned magnitude = 0;
  if (read_option_number(item.value + (negative ? 1 : 0), 0, negative ? 10 : 30, magnitude)) {
    value = negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
    return true;
  }
  say_refusal(why, tr("%s wants a whole number from %s to %s, not '%s'"), item.argument, "-10", "30", item.value);
  return false;
}

SoundOptionTaken taken(bool read) { return read ? SoundOptionTaken::TAKEN : SoundOptionTaken::REFUSED; }

SoundOptionTaken take_band_option(const OptionItem& item, SoundOptions& options, Refusal& why) {
  BandSettings& band = options.band;
  switch (item.option) {
    case SOUND_SEED: options.seed_given = true; return taken(read_number_value(item, 0, MAX_BAND_SEED, band.seed, why));
    // Noise needs a flag of its own because 0 dB is a valid ratio. --band only sets the width and
    // turns no noise on.
    case SOUND_SNR: band.noise = true; return taken(read_snr(item, band.snr_db, why));
    case SOUND_BAND: return taken(read_number_value(item, 250, 3000, band.band_hz, why));
    case SOUND_QSB: return taken(read_number_value(item, 0, 30, band.qsb_db, why));
    case SOUND_QSB_RATE: return taken(read_fixed_value(item, 2, 5, 200, band.qsb_rate, why, "0.05 to 2"));
    case SOUND_QRN: return taken(read_number_value(item, 0, 3, band.qrn, why));
    case SOUND_QRM: return taken(read_number_value(item, 0, 5, band.qrm, why));
    case SOUND_FIST: return taken(read_number_value(item, 0, 30, band.fist_percent, why));
    case SOUND_WEIGHT: return taken(read_fixed_value(item, 1, 25, 45, band.weight_tenths, why, "2.5 to 4.5"));
    default: return SoundOptionTaken::NOT_SOUND;
  }
}

// A band's seed for a run not told one, in the range --seed takes.
unsigned drawn_band_seed() {
  // The remainder by MAX_BAND_SEED + 1 gives 0 to 999999, so a drawn seed can be typed back with
  // --seed.
  SeededRandom random = seeded_random(drawn_seed());
  return static_cast<unsigned>(random_next(random) % (MAX_BAND_SEED + 1));
}

// Starts from an empty result, so options read before the refusal are dropped. The phrase is
// copied, cut to fit if need be, as `why` belongs to the caller.
PlayArguments refused(const Refusal& why) {
  PlayArguments result{};
  result.parse = PlayParse::refused;
  std::snprintf(result.message, sizeof result.message, "%s", why.text);
  return result;
}

}  // namespace

SoundOptions default_sound_options() {
  // The values go by position and must follow the field order of SoundOptions. The 0 is the
  // effective speed and means "not given", which no --farnsworth value can be, as those start at
  // 5.
  return SoundOptions{DEFAULT_WPM, 0,    DEFAULT_TONE_HZ, DEFAULT_VOLUME_DB, EncodingChoice::automatic, CLEAN_BAND,
                      false,       false};
}

SoundOptionTaken take_sound_option(const OptionItem& item, SoundOptions& options, Refusal& why) {
  switch (item.option) {
    case SOUND_WPM:
      return read_number_value(item, 5, 60, options.wpm, why) ? SoundOptionTaken::TAKEN : SoundOptionTaken::REFUSED;
    case SOUND_FARNSWORTH:
      return read_number_value(item, 5, 60, options.effective_wpm, why) ? SoundOptionTaken::TAKEN
                                                                        : SoundOptionTaken::REFUSED;
    case SOUND_TONE:
      return read_number_value(item, 300, 1500, options.tone_hz, why) ? SoundOptionTaken::TAKEN
                                                                      : SoundOptionTaken::REFUSED;
    case SOUND_VOLUME:
      return read_number_value(item, 0, 60, options.volume_db, why) ? SoundOptionTaken::TAKEN
                                                                    : SoundOptionTaken::REFUSED;
    case SOUND_ENCODING:
      if (read_encoding_choice(item.value, options.encoding)) return SoundOptionTaken::TAKEN;
      say_refusal(why, tr("--encoding wants utf-8, utf-16, cp437 or cp1252, not '%s'"), item.value);
      return SoundOptionTaken::REFUSED;
    case SOUND_STRICT: options.strict = true; return SoundOptionTaken::TAKEN;
    default: return take_band_option(item, options, why);
  }
}

bool finish_sound_options(SoundOptions& options, Refusal& why) {
  // Runs after the last option because --farnsworth may stand before --wpm.
  if (!options.seed_given && band_is_random(options.band)) options.band.seed = drawn_band_seed();
  // Must come before the comparison, which a leftover 0 would pass. With --wpm 15 alone both
  // speeds are 15; with --farnsworth 18 added the pair is refused.
  if (options.effective_wpm == 0) options.effective_wpm = options.wpm;
  if (options.effective_wpm <= options.wpm) return true;
  char given[16];
  char speed[16];
  std::snprintf(given, sizeof given, "%u", options.effective_wpm);
  std::snprintf(speed, sizeof speed, "%u", options.wpm);
  say_refusal(why, tr("--farnsworth %s is faster than the character speed --wpm %s"), given, speed);
  return false;
}

void describe_band(const BandSettings& band, char* out, std::size_t size, BandText text) {
  const char* (*say)(const char*) = text == BandText::LINE ? tr : tr_sheet;
  bool brief = text == BandText::BRIEF;
  std::size_t length = 0;
  // `length` counts what the whole phrase would need, as snprintf reports it, so once it reaches
  // `size` the text is cut and later calls add nothing.
  auto add = [&](const char* format, auto... values) {
    if (length >= size) return;
    if (length > 0) length += static_cast<std::size_t>(std::snprintf(out + length, size - length, ", "));
    // The separator may have filled the buffer; `size - length` is unsigned and would wrap around.
    if (length >= size) return;
    int wrote = std::snprintf(out + length, size - length, say(format), values...);
    if (wrote > 0) length += static_cast<std::size_t>(wrote);
  };
  out[0] = '\0';
  if (!brief && band_is_random(band)) add(tr_sheet_noop("seed %u"), static_cast<unsigned>(band.seed));
  if (band.noise) add(tr_sheet_noop("SNR %d dB in %u Hz"), band.snr_db, band.band_hz);
  if (band.qsb_db > 0) {
    // The rate is in hundredths of a hertz: 20 prints as 0.20, and 5 as 0.05 thanks to the
    // two-digit padding.
    add(tr_sheet_noop("QSB %u dB at %u.%02u Hz"), band.qsb_db, band.qsb_rate / 100, band.qsb_rate % 100);
  }
  if (band.qrn > 0) add(tr_sheet_noop("QRN %u"), band.qrn);
  if (band.qrm > 0) {
    add(tr_sheet_noop("QRM %u"), band.qrm);
    // The stations' pitches from the tone, in brackets after the count.
    for (unsigned i = 0; !brief && i < band.qrm && length + 1 < size; ++i) {
      // Written without `add`, which would put commas between the pitches. Offsets of 300 and -450
      // would read "QRM 2 (+300 -450 Hz)".
      int wrote = std::snprintf(out + length, size - length, "%s%+d", i == 0 ? " (" : " ",
                                station_offset_hz(band.seed, static_cast<int>(i)));
      if (wrote > 0) length += static_cast<std::size_t>(wrote);
    }
    if (!brief && length + 1 < size) {
      length += static_cast<std::size_t>(std::snprintf(out + length, size - length, " Hz)"));
    }
  }
  if (band.fist_percent > 0) add(tr_sheet_noop("fist %u %%"), band.fist_percent);
  if (band.weight_tenths != 30) add(tr_sheet_noop("weight %u.%u"), band.weight_tenths / 10, band.weight_tenths % 10);
  if (length >= size) out[size - 1] = '\0';
}

// The keys bypass translation, so the field reads the same in every language. `size` must be at
// least 1, as the first byte is written at once.
void put_band_field(const BandSettings& band, char* out, std::size_t size) {
  std::size_t length = 0;
  auto add = [&](const char* name, long value) {
    if (length >= size) return;
    int wrote = std::snprintf(out + length, size - length, "%s%s:%ld", length == 0 ? "" : ",", name, value);
    if (wrote > 0) length += static_cast<std::size_t>(wrote);
  };
  out[0] = '\0';
  if (band_is_random(band)) add("seed", band.seed);
  if (band.noise) {
    add("snr", band.snr_db);
    add("band", band.band_hz);
  }
  if (band.qsb_db > 0) {
    add("qsb", band.qsb_db);
    add("qsb-rate", band.qsb_rate);
  }
  if (band.qrn > 0) add("qrn", band.qrn);
  if (band.qrm > 0) add("qrm", band.qrm);
  if (band.fist_percent > 0) add("fist", band.fist_percent);
  if (band.weight_tenths != 30) add("weight", band.weight_tenths);
  if (length >= size) out[size - 1] = '\0';
  if (length == 0) std::snprintf(out, size, "-");
}

// Takes one option or operand of play; false, the phrase in `why`, to refuse it.
bool take_play_argument(const OptionItem& item, PlayOptions& options, Refusal& why) {
  if (item.kind == OptionItemKind::OPERAND) return take_operand(item, options.file, why);
  // Each id in PLAY_OPTIONS other than WAV has a case among the sound's options, so NOT_SOUND does
  // not arise here. A new option of play's own needs its branch before this line, or it would be
  // accepted without effect.
  if (item.option != WAV) return take_sound_option(item, options, why) != SoundOptionTaken::REFUSED;
  if (*item.value != '\0') {
    // Keeps the pointer, not a copy: the argument's text must outlive the options.
    options.wav = item.value;
    return true;
  }
  say_refusal(why, tr("--wav wants a file name (or - for standard output)"), "");
  return false;
}

PlayArguments parse_play_arguments(int argc, const char* const* argv) {
  PlayArguments result{};
  PlayOptions& options = result.options;
  // Assigns the shared base part alone; `wav` and `file` stay null from the initialisation above,
  // and a null `file` is how a missing operand is noticed below.
  static_cast<SoundOptions&>(options) = default_sound_options();
  Refusal why{};
  auto take = [&options](const OptionItem& item, Refusal& refusal) {
    return take_play_argument(item, options, refusal);
  };
  switch (read_command_line(argc, argv, PLAY_OPTIONS, why, take)) {
    case ArgumentsRead::HELP: result.parse = PlayParse::help; return result;
    case ArgumentsRead::REFUSED: return refused(why);
    case ArgumentsRead::RUN: break;
  }
  if (options.file == nullptr) {
    say_refusal(why, tr("no FILE to play (a file name, or - for standard input)"), "");
    return refused(why);
  }
  // Reached only for a run with a file, so help or an earlier refusal draws no seed.
  if (!finish_sound_options(options, why)) return refused(why);
  result.parse = PlayParse::run;
  return result;
}

}  // namespace dorva

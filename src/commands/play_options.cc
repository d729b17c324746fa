#include "commands/play_options.h"

#include <cstdio>

#include "platform/text/language.h"

namespace dorva {
namespace {

enum PlayOption { WAV = 100 };

constexpr OptionEntry PLAY_OPTIONS[] = {
    WPM_OPTION,
    FARNSWORTH_OPTION,
    TONE_OPTION,
    VOLUME_OPTION,
    ENCODING_OPTION,
    STRICT_OPTION,
    {"--wav", OptionValue::REQUIRED, WAV},
};

PlayArguments refused(const Refusal& why) {
  PlayArguments result{};
  result.parse = PlayParse::refused;
  std::snprintf(result.message, sizeof result.message, "%s", why.text);
  return result;
}

}  // namespace

SoundOptions default_sound_options() {
  return SoundOptions{DEFAULT_WPM, 0, DEFAULT_TONE_HZ, DEFAULT_VOLUME_DB, EncodingChoice::automatic, false};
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
    default: return SoundOptionTaken::NOT_SOUND;
  }
}

bool finish_sound_options(SoundOptions& options, Refusal& why) {
  if (options.effective_wpm == 0) options.effective_wpm = options.wpm;
  if (options.effective_wpm <= options.wpm) return true;
  char given[16];
  char speed[16];
  std::snprintf(given, sizeof given, "%u", options.effective_wpm);
  std::snprintf(speed, sizeof speed, "%u", options.wpm);
  say_refusal(why, tr("--farnsworth %s is faster than the character speed --wpm %s"), given, speed);
  return false;
}

// Takes one option or operand of play; false, the phrase in `why`, to refuse it.
bool take_play_argument(const OptionItem& item, PlayOptions& options, Refusal& why) {
  if (item.kind == OptionItemKind::OPERAND) return take_operand(item, options.file, why);
  if (item.option != WAV) return take_sound_option(item, options, why) != SoundOptionTaken::REFUSED;
  if (*item.value != '\0') {
    options.wav = item.value;
    return true;
  }
  say_refusal(why, tr("--wav wants a file name (or - for standard output)"), "");
  return false;
}

PlayArguments parse_play_arguments(int argc, const char* const* argv) {
  PlayArguments result{};
  PlayOptions& options = result.options;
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
  if (!finish_sound_options(options, why)) return refused(why);
  result.parse = PlayParse::run;
  return result;
}

}  // namespace dorva

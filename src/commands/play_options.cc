#include "commands/play_options.h"

#include <cstdio>
#include <cstring>

#include "commands/option_number.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

struct NumberOption {
  const char* name;
  unsigned low;
  unsigned high;
  unsigned PlayOptions::*field;
};

constexpr NumberOption NUMBER_OPTIONS[] = {
    {"--wpm", 5, 60, &PlayOptions::wpm},
    {"--farnsworth", 5, 60, &PlayOptions::effective_wpm},
    {"--tone", 300, 1500, &PlayOptions::tone_hz},
    {"--volume", 0, 60, &PlayOptions::volume_db},
};

// Copies an argument for a message, a control byte as '?', at most 60 bytes.
void shown(const char* argument, char (&out)[64]) {
  std::size_t length = 0;
  for (const char* byte = argument; *byte != '\0' && length < 60; ++byte) {
    unsigned char code = static_cast<unsigned char>(*byte);
    out[length++] = code < 0x20 || code == 0x7F ? '?' : *byte;
  }
  out[length] = '\0';
}

PlayArguments refused(const char* format, const char* a, const char* b = "") {
  PlayArguments result{};
  result.parse = PlayParse::refused;
  char first[64];
  char second[64];
  shown(a, first);
  shown(b, second);
  std::snprintf(result.message, sizeof result.message, format, first, second);
  return result;
}

// The option an argument names, and where its value is after '=' (or null).
const char* option_value(const char* argument, const char* name) {
  std::size_t length = std::strlen(name);
  if (std::strncmp(argument, name, length) != 0) return nullptr;
  if (argument[length] == '\0') return argument + length;
  if (argument[length] == '=') return argument + length + 1;
  return nullptr;
}

}  // namespace

PlayArguments parse_play_arguments(int argc, const char* const* argv) {
  PlayArguments result{};
  PlayOptions& options = result.options;
  options = {DEFAULT_WPM, 0, DEFAULT_TONE_HZ, DEFAULT_VOLUME_DB, nullptr, nullptr, EncodingChoice::automatic};
  bool options_end = false;
  for (int index = 1; index < argc; ++index) {
    const char* argument = argv[index];
    bool is_option = !options_end && argument[0] == '-' && argument[1] != '\0';
    if (!is_option) {
      if (options.file != nullptr) return refused(tr("unexpected argument '%s'"), argument);
      options.file = argument;
      continue;
    }
    if (std::strcmp(argument, "--") == 0) {
      options_end = true;
      continue;
    }
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      result.parse = PlayParse::help;
      return result;
    }
    const char* name = nullptr;
    const char* value = nullptr;
    const NumberOption* number = nullptr;
    for (const NumberOption& candidate : NUMBER_OPTIONS) {
      if ((value = option_value(argument, candidate.name)) != nullptr) {
        number = &candidate;
        name = candidate.name;
        break;
      }
    }
    if (number == nullptr && (value = option_value(argument, "--wav")) != nullptr) name = "--wav";
    if (name == nullptr && (value = option_value(argument, "--encoding")) != nullptr) name = "--encoding";
    if (name == nullptr) return refused(tr("unknown option '%s'"), argument);
    if (*value == '\0' && argument[std::strlen(name)] == '\0') {
      if (index + 1 >= argc) return refused(tr("%s wants a value%s"), name);
      value = argv[++index];
    }
    if (std::strcmp(name, "--encoding") == 0) {
      if (!read_encoding_choice(value, options.encoding)) {
        return refused(tr("--encoding wants utf-8, utf-16, cp437 or cp1252, not '%s'"), value);
      }
    } else if (number == nullptr) {
      if (*value == '\0') return refused(tr("--wav wants a file name (or - for standard output)%s"), "");
      options.wav = value;
    } else if (!read_option_number(value, number->low, number->high, options.*(number->field))) {
      char range[64];
      std::snprintf(range, sizeof range, tr("from %u to %u"), number->low, number->high);
      PlayArguments bad = refused(tr("%s wants a whole number %s, not '"), name, range);
      // The value is shown as given, a control byte as '?'.
      char given[64];
      shown(value, given);
      std::size_t length = std::strlen(bad.message);
      std::snprintf(bad.message + length, sizeof bad.message - length, "%s'", given);
      return bad;
    }
  }
  if (options.file == nullptr) return refused(tr("no FILE to play (a file name, or - for standard input)%s"), "");
  if (options.effective_wpm == 0) options.effective_wpm = options.wpm;
  if (options.effective_wpm > options.wpm) {
    char given[64];
    std::snprintf(given, sizeof given, "%u", options.effective_wpm);
    char speed[64];
    std::snprintf(speed, sizeof speed, "%u", options.wpm);
    return refused(tr("--farnsworth %s is faster than the character speed --wpm %s"), given, speed);
  }
  result.parse = PlayParse::run;
  return result;
}

}  // namespace dorva

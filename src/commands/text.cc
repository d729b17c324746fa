#include "commands/text.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "commands/error_line.h"
#include "commands/exit_status.h"
#include "generation/text_lists.h"
#include "generation/text_maker.h"
#include "marking/text_out.h"
#include "platform/files/file_place.h"
#include "platform/files/input_file.h"
#include "platform/files/output_file.h"
#include "platform/terminal/sheet_output.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

constexpr const char* USAGE = tr_noop(
    "Usage: dorva text KIND [--count N] [--seed N] [-o FILE] [--language LANG]\n"
    "                       [--words LIST] [--meanings]\n"
    "Writes a text to practise on, laid out as a practice file, to standard output\n"
    "or to FILE, for 'dorva play', 'dorva copy' and 'dorva check'. KIND is one of:\n"
    "  words   common words of Italian or English, or of the list LIST\n"
    "  qso     contacts as operators key them, every field drawn at random\n"
    "  abbrev  Q-codes and the abbreviations of CW\n"
    "\n"
    "  --count N          words or abbreviations, 1 to 10000 (50); contacts, 1 to\n"
    "                     100 (1)\n"
    "  --seed N           0 to 4294967295: the same seed gives the same text\n"
    "  -o, --output FILE  write the text to FILE\n"
    "  --language LANG    it or en (by default the user's language)\n"
    "  --words LIST       words: the words of the file LIST, one a line (UTF-8)\n"
    "  --meanings         abbrev: the meanings of the text's abbreviations on\n"
    "                     standard output, the text in FILE (-o)\n"
    "\n"
    "Exit status: 0 written, 2 trouble.\n");

enum TextOptionId { COUNT = 1, SEED, OUTPUT, LANGUAGE, WORDS, MEANINGS };

constexpr OptionEntry TEXT_OPTIONS[] = {
    {"--count", OptionValue::REQUIRED, COUNT},       {"--seed", OptionValue::REQUIRED, SEED},
    {"-o", OptionValue::REQUIRED, OUTPUT},           {"--output", OptionValue::REQUIRED, OUTPUT},
    {"--language", OptionValue::REQUIRED, LANGUAGE}, {"--words", OptionValue::REQUIRED, WORDS},
    {"--meanings", OptionValue::NONE, MEANINGS},
};

enum class TextKind { words, qso, abbrev };

struct KindName {
  const char* name;
  TextKind kind;
};

constexpr KindName KINDS[] = {{"words", TextKind::words}, {"qso", TextKind::qso}, {"abbrev", TextKind::abbrev}};

struct TextArguments {
  const char* kind_name = nullptr;
  TextKind kind = TextKind::words;
  unsigned count = 0;  // 0: the kind's default
  bool seeded = false;
  unsigned seed = 0;
  const char* output = nullptr;
  const char* language = nullptr;
  const char* words = nullptr;
  bool meanings = false;
};

// A word list given with --words is read whole: Debian's largest lists are
// under 7 MiB.
constexpr std::size_t MAX_LIST_BYTES = 16u << 20;

struct TextState {
  std::uint8_t list_bytes[MAX_LIST_BYTES];
  WordList words;
  AbbreviationTable abbreviations;
  bool drawn[MAX_ABBREVIATIONS];
  char text[1 << 20];
  char sheet[1 << 16];
};

// Made at the first use, so that no other run builds it.
TextState& text_state() {
  static TextState state;
  return state;
}

bool take_argument(const OptionItem& item, TextArguments& out, Refusal& why) {
  if (item.kind == OptionItemKind::OPERAND) {
    if (out.kind_name != nullptr) {
      say_refusal(why, tr("unexpected argument '%s'"), item.value);
      return false;
    }
    out.kind_name = item.value;
    for (const KindName& kind : KINDS) {
      if (std::strcmp(item.value, kind.name) == 0) {
        out.kind = kind.kind;
        return true;
      }
    }
    say_refusal(why, tr("KIND wants words, qso or abbrev, not '%s'"), item.value);
    return false;
  }
  switch (item.option) {
    case COUNT: return read_number_value(item, 1, 10000, out.count, why);
    case SEED: out.seeded = true; return read_number_value(item, 0, 4294967295u, out.seed, why);
    case OUTPUT: out.output = item.value; return true;
    case WORDS: out.words = item.value; return true;
    case MEANINGS: out.meanings = true; return true;
    case LANGUAGE:
      out.language = item.value;
      if (std::strcmp(item.value, "it") == 0 || std::strcmp(item.value, "en") == 0) return true;
      say_refusal(why, tr("--language wants it or en, not '%s'"), item.value);
      return false;
    default: return false;
  }
}

// What the options say together; the phrase in `why` when they cannot go so.
bool check_arguments(TextArguments& arguments, Refusal& why) {
  if (arguments.kind_name == nullptr) {
    say_refusal(why, tr("no KIND of text (words, qso or abbrev)"), "");
    return false;
  }
  if (arguments.kind == TextKind::qso && arguments.count > 100) {
    std::snprintf(why.text, sizeof why.text, tr("--count wants a whole number from 1 to 100 for qso, not '%u'"),
                  arguments.count);
    return false;
  }
  if (arguments.words != nullptr && arguments.kind != TextKind::words) {
    say_refusal(why, tr("--words goes with words only"), "");
    return false;
  }
  if (arguments.meanings && arguments.kind != TextKind::abbrev) {
    say_refusal(why, tr("--meanings goes with abbrev only"), "");
    return false;
  }
  if (arguments.meanings && (arguments.output == nullptr || std::strcmp(arguments.output, "-") == 0)) {
    say_refusal(why, tr("--meanings writes them on standard output: give the text a FILE with -o"), "");
    return false;
  }
  if (arguments.count == 0) arguments.count = arguments.kind == TextKind::qso ? 1 : 50;
  return true;
}

TextLanguage language_of(const TextArguments& arguments) {
  // TRANSLATORS: the language of this catalogue, "en" or "it": the language
  // of the words, contacts and meanings of 'dorva text' by default.
  const char* language = arguments.language != nullptr ? arguments.language : tr("en");
  return std::strcmp(language, "it") == 0 ? TextLanguage::italian : TextLanguage::english;
}

std::uint64_t drawn_seed() {
  auto now = std::chrono::system_clock::now().time_since_epoch().count();
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(ticks) << 17);
}

// The words of --words, or of the list compiled in; false after its line.
bool take_word_list(const TextArguments& arguments, TextState& state) {
  if (arguments.words == nullptr) {
    const ListBytes& list = language_of(arguments) == TextLanguage::italian ? ITALIAN_WORDS : ENGLISH_WORDS;
    read_word_list(list.bytes, list.size, state.words);
    return true;
  }
  std::size_t length = 0;
  WholeFileRead read = read_whole_file(arguments.words, state.list_bytes, sizeof state.list_bytes, length);
  if (read.too_long) {
    complain_unreadable("text", arguments.words, tr("cannot be read"), tr("it is longer than 16 MiB"));
    return false;
  }
  if (!read.ok) {
    complain_unreadable("text", arguments.words, tr("cannot be read"), read.reason);
    return false;
  }
  read_word_list(state.list_bytes, length, state.words);
  if (state.words.count == 0) {
    complain_unreadable("text", arguments.words, tr("cannot be used"), tr("it holds no word to send"));
    return false;
  }
  if (state.words.dropped > 0) {
    error_line(tr("dorva text: note: lines of %s that are not one word of signs with a Morse code are left out "
                  "(%llu, the first at line %llu)"),
               arguments.words, static_cast<unsigned long long>(state.words.dropped),
               static_cast<unsigned long long>(state.words.first_dropped_line));
  }
  return true;
}

// The meanings of the abbreviations drawn, in the order of the table.
void put_meanings(const TextArguments& arguments, TextState& state, TextOut& out) {
  bool italian = language_of(arguments) == TextLanguage::italian;
  for (int i = 0; i < state.abbreviations.count; ++i) {
    if (!state.drawn[i]) continue;
    const Abbreviation& entry = state.abbreviations.entry[i];
    put(out, entry.code);
    put_repeated(out, " ", 6 - static_cast<int>(entry.code.size()));
    put(out, italian ? entry.italian : entry.english);
    put_char(out, '\n');
  }
}

// Writes the text whole under the name given, or nothing.
int write_text(const char* path, std::string_view text) {
  const char* shown = std::strcmp(path, "-") == 0 ? tr("standard output") : path;
  static OutputFile out;
  char error[200];
  if (int refusal = output_file_refusal(path)) {
    file_reason(refusal, error, sizeof error);
    error_line(tr("dorva text: cannot write %s: %s"), shown, error);
    return STATUS_TROUBLE;
  }
  if (!output_file_open(out, path, error, sizeof error)) {
    error_line(tr("dorva text: cannot write %s: %s"), shown, error);
    return STATUS_TROUBLE;
  }
  if (std::fwrite(text.data(), 1, text.size(), out.stream) != text.size()) {
    std::snprintf(error, sizeof error, "%s", std::strerror(errno));
    output_file_discard(out);
    error_line(tr("dorva text: cannot write %s: %s"), shown, error);
    return STATUS_TROUBLE;
  }
  if (!output_file_commit(out, error, sizeof error)) {
    error_line(tr("dorva text: cannot write %s: %s"), shown, error);
    return STATUS_TROUBLE;
  }
  return STATUS_DONE;
}

}  // namespace

int text_command(int argc, const char* const* argv) {
  TextArguments arguments;
  Refusal why{};
  auto take = [&arguments](const OptionItem& item, Refusal& refusal) {
    return take_argument(item, arguments, refusal);
  };
  ArgumentsRead read = read_command_line(argc, argv, TEXT_OPTIONS, why, take);
  if (read == ArgumentsRead::RUN && !check_arguments(arguments, why)) read = ArgumentsRead::REFUSED;
  switch (read) {
    case ArgumentsRead::HELP: std::fputs(tr(USAGE), stdout); return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
    case ArgumentsRead::REFUSED: return refuse_line("text", why.text);
    case ArgumentsRead::RUN: break;
  }
  TextState& state = text_state();
  SeededRandom random = seeded_random(arguments.seeded ? arguments.seed : drawn_seed());
  TextOut text{state.text, sizeof state.text};
  int count = static_cast<int>(arguments.count);
  switch (arguments.kind) {
    case TextKind::words:
      if (!take_word_list(arguments, state)) return STATUS_TROUBLE;
      make_words(state.words, count, random, text);
      break;
    case TextKind::qso: make_contacts(language_of(arguments), count, random, text); break;
    case TextKind::abbrev:
      read_abbreviations(ABBREVIATIONS, state.abbreviations);
      make_abbreviations(state.abbreviations, count, random, text, state.drawn);
      break;
  }
  int status = write_text(arguments.output != nullptr ? arguments.output : "-", text.text());
  if (status != STATUS_DONE || !arguments.meanings) return status;
  TextOut sheet{state.sheet, sizeof state.sheet};
  put_meanings(arguments, state, sheet);
  if (!show_standard_output(sheet.text())) {
    complain("text", tr("standard output cannot be written"));
    return STATUS_TROUBLE;
  }
  return STATUS_DONE;
}

}  // namespace dorva

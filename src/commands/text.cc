/*
 * Makes a practice text of the KIND asked for and writes it to a file or to standard output.
 * text_command collects the command line in a TextArguments, one item at a time; check_arguments
 * then judges the options together and fills in the default count, so it has to run before
 * anything is made. Words, contacts, abbreviations and calls are drawn from one seeded generator,
 * while groups take the seed itself. The text is built whole in the static TextState and written
 * once; with --meanings, a sheet of the abbreviations drawn follows on standard output.
 */
#include "commands/text.h"

#include <cstdio>
#include <cstring>

#include "commands/error_line.h"
#include "commands/exit_status.h"
#include "generation/group_text.h"
#include "generation/text_lists.h"
#include "generation/text_maker.h"
#include "marking/text_out.h"
#include "morse/morse_code.h"
#include "platform/files/input_file.h"
#include "platform/files/output_file.h"
#include "platform/terminal/sheet_output.h"
#include "platform/text/language.h"
#include "services/seeded_random.h"

namespace dorva {
namespace {

// The limits and the default counts named here stand again as numbers in take_argument and
// check_arguments, so they change together.
constexpr const char* USAGE = tr_noop(
    "Usage: dorva text KIND [--count N] [--seed N] [-o FILE] [--language LANG]\n"
    "                       [--words LIST] [--meanings]\n"
    "       dorva text groups exam|learning|random [--digits N] [--signs CHARS]\n"
    "                       [--seed N] [-o FILE]\n"
    "Writes a text to practise on, laid out as a practice file, to standard output\n"
    "or to FILE, for 'dorva play', 'dorva copy' and 'dorva check'. KIND is one of:\n"
    "  words   common words of Italian or English, or of the list LIST\n"
    "  qso     contacts as operators key them, every field drawn at random\n"
    "  abbrev  Q-codes and the abbreviations of CW\n"
    "  calls   callsigns as they are heard on the air\n"
    "  groups  the groups of the practice file's three modes, as the dialogue\n"
    "          writes them at the time of day the seed stands for\n"
    "\n"
    "  --count N          words, abbreviations or calls, 1 to 10000 (50); contacts,\n"
    "                     1 to 100 (1)\n"
    "  --seed N           0 to 4294967295: the same seed gives the same text\n"
    "  -o, --output FILE  write the text to FILE\n"
    "  --language LANG    it or en (by default the user's language)\n"
    "  --words LIST       words: the words of the file LIST, one a line (UTF-8)\n"
    "  --meanings         abbrev: the meanings of the text's abbreviations on\n"
    "                     standard output, the text in FILE (-o)\n"
    "  --digits N         groups exam: the groups of five digits, 1 to 48 (8)\n"
    "  --signs CHARS      groups learning: the characters of the groups (ANRVC)\n"
    "\n"
    "Exit status: 0 written, 2 trouble.\n");

enum TextOptionId { COUNT = 1, SEED, OUTPUT, LANGUAGE, WORDS, MEANINGS, DIGITS, SIGNS };

constexpr OptionEntry TEXT_OPTIONS[] = {
    {"--count", OptionValue::REQUIRED, COUNT},       {"--seed", OptionValue::REQUIRED, SEED},
    {"-o", OptionValue::REQUIRED, OUTPUT},           {"--output", OptionValue::REQUIRED, OUTPUT},
    {"--language", OptionValue::REQUIRED, LANGUAGE}, {"--words", OptionValue::REQUIRED, WORDS},
    {"--meanings", OptionValue::NONE, MEANINGS},     {"--digits", OptionValue::REQUIRED, DIGITS},
    {"--signs", OptionValue::REQUIRED, SIGNS},
};

enum class TextKind { words, qso, abbrev, calls, groups };
enum class GroupKind { exam, learning, random };

struct KindName {
  const char* name;
  TextKind kind;
};

// An operand has to match a name in full. A new kind needs a row here, a case in text_command's
// switch and its name in the messages that list the kinds.
constexpr KindName KINDS[] = {{"words", TextKind::words},
                              {"qso", TextKind::qso},
                              {"abbrev", TextKind::abbrev},
                              {"calls", TextKind::calls},
                              {"groups", TextKind::groups}};

struct GroupName {
  const char* name;
  GroupKind kind;
};

constexpr GroupName GROUP_KINDS[] = {
    {"exam", GroupKind::exam}, {"learning", GroupKind::learning}, {"random", GroupKind::random}};

// What the command line gave, with strings kept as pointers and not as copies; a null pointer
// means not given. `kind` is `words` even before an operand is read, so `kind_name` is what tells
// whether a KIND was named.
struct TextArguments {
  const char* kind_name = nullptr;
  TextKind kind = TextKind::words;
  unsigned count = 0;  // 0: the kind's default
  // A flag of its own, because 0 is a seed the user may give.
  bool seeded = false;
  unsigned seed = 0;
  const char* output = nullptr;
  const char* language = nullptr;
  const char* words = nullptr;
  bool meanings = false;
  const char* group_name = nullptr;
  GroupKind group = GroupKind::exam;
  unsigned digits = 0;  // 0: the exam's default
  const char* signs = nullptr;
};

// A word list given with --words is read whole: Debian's largest lists are
// under 7 MiB.
constexpr std::size_t MAX_LIST_BYTES = 16u << 20;

// Over 17 MiB in all, far more than a stack usually holds, hence static storage. `drawn` runs
// parallel to the entries of `abbreviations`: make_abbreviations gets it to fill and put_meanings
// reads it.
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

// The characters of --signs: each a character of the practice file with a
// Morse code, a to z taken as capitals as the learning mode takes them.
bool take_signs(const char* signs, Refusal& why) {
  if (*signs == '\0') {
    say_refusal(why, tr("--signs wants at least one character"), "");
    return false;
  }
  for (const char* at = signs; *at != '\0'; ++at) {
    // Plain char may be signed; as unsigned, the bytes of a UTF-8 letter, such as 0xC3 (195), lie
    // above '~' (126) and are refused. Space (32) and control bytes fail the first test, so
    // morse_code is asked only about 33 to 126.
    auto byte = static_cast<unsigned char>(*at);
    if (byte <= ' ' || byte > '~' || morse_code(byte) == nullptr) {
      say_refusal(why, tr("--signs: '%s' holds a character without a Morse code"), signs);
      return false;
    }
  }
  return true;
}

// Takes one item; false refuses the command line. The first operand names the KIND, and a second
// is accepted only after `groups`, as its mode: "groups exam" sets both names, "words exam" is
// refused, and so is a third operand.
bool take_argument(const OptionItem& item, TextArguments& out, Refusal& why) {
  if (item.kind == OptionItemKind::OPERAND) {
    if (out.kind_name != nullptr && out.kind == TextKind::groups && out.group_name == nullptr) {
      out.group_name = item.value;
      for (const GroupName& group : GROUP_KINDS) {
        if (std::strcmp(item.value, group.name) == 0) {
          out.group = group.kind;
          return true;
        }
      }
      say_refusal(why, tr("groups wants exam, learning or random, not '%s'"), item.value);
      return false;
    }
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
    say_refusal(why, tr("KIND wants words, qso, abbrev, calls or groups, not '%s'"), item.value);
    return false;
  }
  // Each value is checked by itself here. Whether an option goes with the KIND waits for
  // check_arguments, since the KIND may not have been taken yet.
  switch (item.option) {
    // 10000 is the widest limit; check_arguments lowers it to 100 for qso. The least is 1, which
    // leaves 0 free to mean not given.
    case COUNT: return read_number_value(item, 1, 10000, out.count, why);
    case SEED: out.seeded = true; return read_number_value(item, 0, 4294967295u, out.seed, why);
    case OUTPUT: out.output = item.value; return true;
    case WORDS: out.words = item.value; return true;
    case MEANINGS: out.meanings = true; return true;
    case DIGITS: return read_number_value(item, 1, 48, out.digits, why);
    case SIGNS: out.signs = item.value; return take_signs(item.value, why);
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
  // Asked first, because the tests below use `kind`, which is `words` when none was named.
  if (arguments.kind_name == nullptr) {
    say_refusal(why, tr("no KIND of text (words, qso, abbrev, calls or groups)"), "");
    return false;
  }
  if (arguments.kind == TextKind::groups && arguments.group_name == nullptr) {
    say_refusal(why, tr("groups wants exam, learning or random"), "");
    return false;
  }
  if (arguments.kind == TextKind::groups && arguments.count != 0) {
    say_refusal(why, tr("--count does not go with groups: the practice file holds its own"), "");
    return false;
  }
  if (arguments.digits != 0 && (arguments.kind != TextKind::groups || arguments.group != GroupKind::exam)) {
    say_refusal(why, tr("--digits goes with groups exam only"), "");
    return false;
  }
  if (arguments.signs != nullptr && (arguments.kind != TextKind::groups || arguments.group != GroupKind::learning)) {
    say_refusal(why, tr("--signs goes with groups learning only"), "");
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
  // No -o and "-o -" both send the text to standard output, where the meanings would run into it.
  if (arguments.meanings && (arguments.output == nullptr || std::strcmp(arguments.output, "-") == 0)) {
    say_refusal(why, tr("--meanings writes them on standard output: give the text a FILE with -o"), "");
    return false;
  }
  // Runs after the tests above, which take a nonzero count as one the user gave. Without --count,
  // qso gets 1 contact and words gets 50 words.
  if (arguments.count == 0) arguments.count = arguments.kind == TextKind::qso ? 1 : 50;
  return true;
}

// --language wins; otherwise the catalogue's translation of "en" decides, so an Italian catalogue
// gives "it". Anything but "it" means English. The comment for translators has to stay right above
// the tr call for gettext's tools to pick it up.
TextLanguage language_of(const TextArguments& arguments) {
  // TRANSLATORS: the language of this catalogue, "en" or "it": the language
  // of the words, contacts and meanings of 'dorva text' by default.
  const char* language = arguments.language != nullptr ? arguments.language : tr("en");
  return std::strcmp(language, "it") == 0 ? TextLanguage::italian : TextLanguage::english;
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
  // Asked before `ok`, so a list over the limit gets its own message whatever else the read
  // reports. The 16 MiB in that message is MAX_LIST_BYTES written by hand.
  if (read.too_long) {
    complain_unreadable("text", arguments.words, tr("cannot be read"), tr("it is longer than 16 MiB"));
    return false;
  }
  if (!read.ok) {
    complain_unreadable("text", arguments.words, tr("cannot be read"), read.reason);
    return false;
  }
  read_word_list(state.list_bytes, length, state.words);
  // Counted after the parse: a file with lines but not one usable word also ends here, so
  // make_words has at least one word to draw from.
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
  // Going through the table and not the text lists an abbreviation once, however often it was
  // drawn.
  for (int i = 0; i < state.abbreviations.count; ++i) {
    if (!state.drawn[i]) continue;
    const Abbreviation& entry = state.abbreviations.entry[i];
    put(out, entry.code);
    // Pads the code to six columns: a three-letter code such as QTH gets 3 blanks, so its meaning
    // starts in column seven.
    put_repeated(out, " ", 6 - static_cast<int>(entry.code.size()));
    put(out, italian ? entry.italian : entry.english);
    put_char(out, '\n');
  }
}

// The groups of a mode, from the seed as the dialogue's time of day; a seed
// not given is drawn as the other kinds draw theirs.
void write_groups(const TextArguments& arguments, TextOut& out) {
  // The seed goes straight to the writers below; the generator made in text_command plays no part.
  auto seed = static_cast<std::uint32_t>(arguments.seeded ? arguments.seed : drawn_seed());
  switch (arguments.group) {
    // 0 digits here, and an empty Text for the signs below, stand for options not given and leave
    // the default to the writer. Digits that are given lie between 1 and 48, so they fit an
    // int16_t.
    case GroupKind::exam: write_exam_groups(out, static_cast<std::int16_t>(arguments.digits), seed); break;
    case GroupKind::learning:
      write_learning_groups(out, arguments.signs != nullptr ? Text(arguments.signs) : Text(), seed);
      break;
    case GroupKind::random: write_random_groups(out, seed); break;
  }
}

// Writes the text whole under the name given, or nothing.
int write_text(const char* path, std::string_view text) {
  char error[200];
  if (output_file_write(path, text, error, sizeof error)) return STATUS_DONE;
  error_line(tr("dorva text: cannot write %s: %s"), std::strcmp(path, "-") == 0 ? tr("standard output") : path, error);
  return STATUS_TROUBLE;
}

}  // namespace

int text_command(int argc, const char* const* argv) {
  TextArguments arguments;
  Refusal why{};
  auto take = [&arguments](const OptionItem& item, Refusal& refusal) {
    return take_argument(item, arguments, refusal);
  };
  ArgumentsRead read = read_command_line(argc, argv, TEXT_OPTIONS, why, take);
  // Only a line that would run is checked, so --help is not turned into a refusal by options that
  // do not go together. A failed check leaves through the same refuse_line as a bad item.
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
    case TextKind::calls: make_calls(count, random, text); break;
    case TextKind::groups: write_groups(arguments, text); break;
  }
  int status = write_text(arguments.output != nullptr ? arguments.output : "-", text.text());
  // The meanings wait until the text is written. check_arguments has made sure that it went to a
  // FILE, so standard output holds the meanings alone; if that output fails, FILE stays written.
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

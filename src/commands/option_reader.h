// The one reader of every command's arguments, in the GNU forms: a long
// option with its value as the next argument or after '=' (--wpm 25,
// --wpm=25), -h and --help (and the system's own spelling, /? on Windows),
// "--" to end the options, "-" as an operand (standard input). A long option
// is matched whole, never by a prefix, so that an option added later cannot
// make a user's abbreviation mean another.
#pragma once

#include <cstddef>

namespace dorva {

enum class OptionValue { NONE, REQUIRED };

// One option a command takes.
struct OptionEntry {
  const char* name;   // with its dashes: "--wpm"
  OptionValue value;  // whether it takes a value
  int id;             // what the command calls it; options shared by commands have their own
};

enum class OptionItemKind {
  OPTION,   // `option` is the entry's id; `value` its value, or null
  OPERAND,  // `value` is the argument
  HELP,     // -h, --help or the system's help switch
  END,      // no argument is left
  REFUSED,  // `argument` is the word refused; `why` the phrase, with %s for it
};

struct OptionItem {
  OptionItemKind kind;
  int option;            // the entry's id, for OPTION
  const char* value;     // the option's value or the operand
  const char* argument;  // the option's name for OPTION; else the argument as given
  const char* why;       // for REFUSED
};

// The state of one pass over argv; argv[0] is the command's name.
struct OptionReader {
  int argc;
  const char* const* argv;
  int next;            // the next argument to read
  bool options_ended;  // "--" was read: every later argument is an operand
};

OptionReader option_reader_start(int argc, const char* const* argv);

// The next item of the command line under the options of `table`.
OptionItem read_option(OptionReader& reader, const OptionEntry* table, std::size_t count);

// The phrase of a command's error line that says why an argument is refused:
// "unknown option '--x'", "--wpm wants a whole number from 5 to 60, not '61'".
struct Refusal {
  char text[300];
};

// `format` holds up to four %s, for the words after it as a refusal shows an
// argument (a control byte as '?', at most 60 bytes).
void say_refusal(Refusal& out, const char* format, const char* first, const char* second = "", const char* third = "",
                 const char* fourth = "");

// The phrase of a REFUSED item.
void say_refused_item(Refusal& out, const OptionItem& item);

// An operand taken into `slot` when it is still empty; else false with
// "unexpected argument 'X'" in `why`.
bool take_operand(const OptionItem& item, const char*& slot, Refusal& why);

// The value of the option `item` as a whole number within [low, high];
// false with the phrase in `why` when it is not one.
bool read_number_value(const OptionItem& item, unsigned low, unsigned high, unsigned& value, Refusal& why);

template <std::size_t N>
OptionItem read_option(OptionReader& reader, const OptionEntry (&table)[N]) {
  return read_option(reader, table, N);
}

enum class ArgumentsRead { RUN, HELP, REFUSED };

// Reads a command's whole line under `table`: HELP at -h, --help or the
// system's switch; REFUSED with the phrase in `why` for a word the reader
// refuses or one that `take` refuses. `take(item, why)` is handed each option
// and operand and returns false, the phrase in `why`, to refuse it.
template <std::size_t N, typename Take>
ArgumentsRead read_command_line(int argc, const char* const* argv, const OptionEntry (&table)[N], Refusal& why,
                                Take take) {
  OptionReader reader = option_reader_start(argc, argv);
  for (OptionItem item = read_option(reader, table); item.kind != OptionItemKind::END;
       item = read_option(reader, table)) {
    if (item.kind == OptionItemKind::HELP) return ArgumentsRead::HELP;
    if (item.kind == OptionItemKind::REFUSED) {
      say_refused_item(why, item);
      return ArgumentsRead::REFUSED;
    }
    if (!take(item, why)) return ArgumentsRead::REFUSED;
  }
  return ArgumentsRead::RUN;
}

}  // namespace dorva

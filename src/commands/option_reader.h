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
struct OptionSpec {
  const char* name;   // with its dashes: "--wpm"
  OptionValue value;  // whether it takes a value
};

enum class OptionItemKind {
  OPTION,   // `option` names the table's entry; `value` its value, or null
  OPERAND,  // `value` is the argument
  HELP,     // -h, --help or the system's help switch
  END,      // no argument is left
  REFUSED,  // `argument` is the word refused, `why` says why
};

struct OptionItem {
  OptionItemKind kind;
  int option;            // index into the table, for OPTION
  const char* value;     // the option's value or the operand
  const char* argument;  // the argument as given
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
OptionItem read_option(OptionReader& reader, const OptionSpec* table, std::size_t count);

template <std::size_t N>
OptionItem read_option(OptionReader& reader, const OptionSpec (&table)[N]) {
  return read_option(reader, table, N);
}

}  // namespace dorva

#include "command_line.h"

#include <cstdio>
#include <cstring>

#include "commands/calls.h"
#include "commands/check.h"
#include "commands/copy.h"
#include "commands/course.h"
#include "commands/course_drill.h"
#include "commands/exam.h"
#include "commands/exit_status.h"
#include "commands/play.h"
#include "commands/stats.h"
#include "commands/text.h"
#include "platform/process/command_words.h"
#include "platform/process/process.h"
#include "platform/terminal/closing_key.h"
#include "platform/text/cp437.h"
#include "platform/text/language.h"

namespace dorva {

namespace {

constexpr char USAGE[] =
    "Usage: dorva [--help | --version | --desktop]\n"
    "       dorva play [OPTION]... FILE\n"
    "       dorva check [OPTION]... FILE COPY\n"
    "       dorva copy [OPTION]... FILE\n"
    "       dorva stats [OPTION]...\n"
    "       dorva calls [OPTION]...\n"
    "       dorva course [OPTION]...\n"
    "       dorva course drill [OPTION]...\n"
    "       dorva exam [OPTION]... NAME\n"
    "       dorva text KIND [OPTION]...\n"
    "Writes a practice file of 48 Morse-code groups for receiving practice into\n"
    "the current directory, after a short full-screen dialogue in Italian; plays\n"
    "a practice file as Morse, and marks the copy you make of it.\n"
    "dorva asks its questions at the dialogue; when standard input is piped, it\n"
    "reads the answers from it instead, one a line.\n"
    "\n"
    "  play FILE      send a text as Morse code on the sound device, or write it\n"
    "                 as a WAV file (options: dorva play --help)\n"
    "  check FILE COPY\n"
    "                 mark a copy of FILE made by ear (options: dorva check --help)\n"
    "  copy FILE      type your copy of FILE, then have it marked (dorva copy --help)\n"
    "  stats          show the progress kept from the marks (dorva stats --help)\n"
    "  calls          a drill of callsigns sent at a speed that follows your copies\n"
    "                 (dorva calls --help)\n"
    "  course         the next lesson of a course from two characters to all of\n"
    "                 them (dorva course --help)\n"
    "  course drill   single characters of the course to key as soon as heard\n"
    "                 (dorva course drill --help)\n"
    "  exam NAME      a mock receiving test by its rule: it, fcc1, fcc13, fcc20,\n"
    "                 rsgb or nzart (dorva exam --help)\n"
    "  text KIND      write a text of words, contacts or abbreviations to practise\n"
    "                 on (dorva text --help)\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --desktop  as started from the desktop's menu: work in the folder dorva\n"
    "                 of the documents folder, made when missing, and wait for a\n"
    "                 key after the summary (C: dorva copy of the file at once)\n"
    "\n"
    "Exit status: 0 file written, 2 bad argument, 130 break key, else an error code.\n";

constexpr char VERSION[] = "dorva " DORVA_VERSION
                           "\n"
                           "Copyright (C) 2026 the dorva developers. MIT licence.\n";

int print(const char* text, const char* more = "") {
  return print_to_standard_output(text) && print_to_standard_output(more) ? 0 : STATUS_OUTPUT_FAILED;
}

// One line whatever the argument holds, the argument as it was typed: a
// control byte shows as '?'. Nothing is left to tell if standard error
// cannot be written: the status still says it.
int refuse(const char* what, const char* const* argv, int index) {
  write_error_text("dorva: ");
  write_error_text(what);
  write_error_text(" '");
  char piece[256];
  std::size_t size = 0;
  for (const char* byte = typed_argument(index, argv); *byte != '\0'; ++byte) {
    unsigned char code = static_cast<unsigned char>(*byte);
    // A piece is handed on between characters, never inside one.
    if (size >= sizeof piece - 8 && (code & 0xC0) != 0x80) {
      piece[size] = '\0';
      write_error_text(piece);
      size = 0;
    }
    piece[size++] = code < 0x20 || code == 0x7F ? '?' : static_cast<char>(code);
    if (size == sizeof piece - 1) {  // not UTF-8: cut anywhere
      piece[size] = '\0';
      write_error_text(piece);
      size = 0;
    }
  }
  piece[size] = '\0';
  write_error_text(piece);
  write_error_text("'; see 'dorva --help'\n");
  return STATUS_TROUBLE;
}

// The commands that take dorva's first argument, each with its own options.
struct Command {
  const char* name;
  int (*run)(int argc, const char* const* argv);
};

// One command a line, so that a command added is a line added.
// clang-format off
constexpr Command COMMANDS[] = {
    {"play", play_command},
    {"check", check_command},
    {"stats", stats_command},
    {"copy", copy_command},
    {"calls", calls_command},
    {"course", course_command},
    {"exam", exam_command},
    {"text", text_command},
};
// clang-format on

// A command's name in any letter case: `dorva PLAY` is `dorva play`. Only
// ASCII letters fold, whatever the locale.
bool names_command(const char* word, const char* name) {
  for (; *name != '\0'; ++word, ++name) {
    char letter = *word >= 'A' && *word <= 'Z' ? static_cast<char>(*word - 'A' + 'a') : *word;
    if (letter != *name) return false;
  }
  return *word == '\0';
}

// The system's help switch among a command's words, where the system has one:
// on Windows `dorva play /?` is `dorva play --help`, wherever the switch stands
// (no Windows file can be called "/?").
bool asks_system_help(int argc, const char* const* words) {
  if (SYSTEM_HELP_SWITCH == nullptr) return false;
  for (int index = 1; index < argc; ++index) {
    if (std::strcmp(words[index], SYSTEM_HELP_SWITCH) == 0) return true;
  }
  return false;
}

int run_command(const Command& command, int argc, const char* const* words) {
  if (asks_system_help(argc, words)) {
    const char* const help[] = {command.name, "--help", nullptr};
    return command.run(2, help);
  }
  return command.run(argc, words);
}

bool is_help(const char* word) {
  return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0 ||
         (SYSTEM_HELP_SWITCH != nullptr && std::strcmp(word, SYSTEM_HELP_SWITCH) == 0);
}

}  // namespace

std::optional<int> answer_arguments(int argc, const char* const* argv, DialogueStart& start) {
  if (argc < 2) return std::nullopt;
  const char* first = argv[1];
  for (const Command& command : COMMANDS) {
    if (!names_command(first, command.name)) continue;
    // A command speaks the user's language; the dialogue never reads it.
    choose_language();
    // The commands name files: their words are UTF-8 on every system.
    return run_command(command, argc - 1, command_arguments(argc, argv) + 1);
  }
  bool help = is_help(first);
  bool version = std::strcmp(first, "--version") == 0;
  bool desktop = std::strcmp(first, "--desktop") == 0;
  if (!help && !version && !desktop) return refuse("unknown argument", argv, 1);
  if (argc > 2) return refuse("unexpected argument", argv, 2);
  if (desktop) {
    start.from_desktop_menu = true;
    return std::nullopt;
  }
  return help ? print(USAGE, manual_line()) : print(VERSION);
}

int copy_written_file(Text dos_path, const char* listed_name) {
  // Below the current directory, in UTF-8 with the host's separator.
  static char name[4096];
  std::size_t at = 0;
  if (dos_path.size() > 3) dos_path.remove_prefix(3);  // past "C:\"
  // A name that would read as an option goes with the current directory
  // before it ("./-X").
  char first = *listed_name != '\0' ? *listed_name : dos_path.empty() ? '\0' : dos_path.front();
  if (first == '-') {
    name[at++] = '.';
    name[at++] = HOST_PATH_SEPARATOR;
  }
  if (*listed_name != '\0') {
    for (; *listed_name != '\0' && at + 1 < sizeof name; ++listed_name) name[at++] = *listed_name;
  } else {
    for (char byte : dos_path) {
      Text character =
          byte == '\\' ? Text(&HOST_PATH_SEPARATOR, 1) : cp437_character_utf8(static_cast<std::uint8_t>(byte));
      if (at + character.size() >= sizeof name) break;
      std::memcpy(name + at, character.data(), character.size());
      at += character.size();
    }
  }
  name[at] = '\0';
  const char* const words[] = {"copy", name, nullptr};
  continue_as_command(words);
  write_error_text("dorva: 'dorva copy' could not be started for ");
  write_error_text(name);
  write_error_text("\n");
  wait_for_closing_key("Premere un tasto per tornare al sistema");
  return STATUS_TROUBLE;
}

}  // namespace dorva

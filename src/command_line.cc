#include "command_line.h"

#include <cstdio>
#include <cstring>

#include "commands/check.h"
#include "commands/copy.h"
#include "commands/play.h"
#include "commands/stats.h"
#include "platform/command_words.h"
#include "platform/language.h"
#include "platform/process.h"

namespace dorva {

namespace {

constexpr int STATUS_BAD_ARGUMENT = 2;
// The status of a run whose standard output could not be written.
constexpr int STATUS_OUTPUT_FAILED = 57;

constexpr char USAGE[] =
    "Usage: dorva [--help | --version | --desktop]\n"
    "       dorva play [OPTION]... FILE\n"
    "       dorva check [OPTION]... FILE COPY\n"
    "       dorva copy [OPTION]... FILE\n"
    "       dorva stats [OPTION]...\n"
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
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --desktop  as started from the desktop's menu: work in the folder dorva\n"
    "                 of the documents folder, made when missing, and wait for a\n"
    "                 key after the summary\n"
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
  return STATUS_BAD_ARGUMENT;
}

// The commands that take dorva's first argument, each with its own options.
struct Command {
  const char* name;
  int (*run)(int argc, const char* const* argv);
};

constexpr Command COMMANDS[] = {
    {"play", play_command},
    {"check", run_check},
    {"stats", run_stats},
    {"copy", run_copy},
};

bool is_help(const char* word) {
  return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0 ||
         (SYSTEM_HELP_SWITCH != nullptr && std::strcmp(word, SYSTEM_HELP_SWITCH) == 0);
}

}  // namespace

std::optional<int> answer_arguments(int argc, const char* const* argv, DialogueStart& start) {
  if (argc < 2) return std::nullopt;
  const char* first = argv[1];
  for (const Command& command : COMMANDS) {
    if (std::strcmp(first, command.name) != 0) continue;
    // A command speaks the user's language; the dialogue never reads it.
    choose_language();
    // The commands name files: their words are UTF-8 on every system.
    return command.run(argc - 1, command_arguments(argc, argv) + 1);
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
  return help ? print(USAGE, MANUAL_LINE) : print(VERSION);
}

}  // namespace dorva

/*
 * Builds the commands' one-line complaints and puts them on standard error. The helpers lay out
 * their words in a local buffer or a format and end in error_line, which adds the line end and
 * writes. refuse_line also gives back the exit status for its caller to return.
 */
#include "commands/error_line.h"

#include <cstdarg>
#include <cstdio>

#include "marking/text_out.h"
#include "platform/process/command_words.h"
#include "platform/text/language.h"

namespace dorva {

void complain(const char* command, const char* text) { error_line("dorva %s: %s", command, text); }

void complain_unreadable(const char* command, const char* name, const char* what, const char* reason) {
  char text[400];
  // One byte is held back from the capacity, for the terminator written at line.length.
  TextOut line{text, sizeof text - 1};
  put_char(line, '\'');
  put_shown_name(line, name, 200);
  put(line, "' ");
  put(line, what);
  put(line, ": ");
  put(line, reason);
  text[line.length] = '\0';
  // The text passes through complain's %s, so a percent sign in a file name is printed as it
  // stands.
  complain(command, text);
}

void complain_not_kept(const char* command, const char* opening, const char* path, const char* reason) {
  char text[600];
  TextOut line{text, sizeof text - 1};
  put(line, opening);
  if (path[0] != '\0') {
    put_shown_name(line, path, 300);
    put(line, ": ");
  }
  put(line, reason);
  put(line, ")");
  text[line.length] = '\0';
  complain(command, text);
}

int refuse_line(const char* command, const char* why) {
  error_line(tr("dorva %s: %s; see 'dorva %s --help'"), command, why, command);
  return 2;
}

int arguments_status(const char* command, ArgumentsRead read, const Refusal& why) {
  switch (read) {
    case ArgumentsRead::HELP: return -1;
    case ArgumentsRead::REFUSED: return refuse_line(command, why.text);
    case ArgumentsRead::RUN: break;
  }
  return 0;
}

void error_line(const char* format, ...) {
  // Long enough for two file names at their longest and the words around them.
  static char text[10000];
  std::va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(text, sizeof text - 1, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  // vsnprintf returns the untruncated length, hence the cap: 12000 bytes end at 9998, leaving the
  // last two places for line end and terminator.
  std::size_t end =
      static_cast<std::size_t>(length) < sizeof text - 2 ? static_cast<std::size_t>(length) : sizeof text - 2;
  text[end] = '\n';
  text[end + 1] = '\0';
  std::fflush(stdout);
  write_error_text(text);
}

}  // namespace dorva

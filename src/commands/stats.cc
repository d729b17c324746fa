#include "commands/stats.h"

#include <cstdio>
#include <cstring>

#include "commands/mark_output.h"
#include "marking/progress.h"
#include "marking/text_out.h"
#include "platform/history_store.h"
#include "platform/language.h"
#include "platform/sheet_output.h"

namespace dorva {
namespace {

constexpr const char* USAGE = tr_noop(
    "Usage: dorva stats [--json]\n"
    "Shows the progress kept in the history of marks that 'dorva check' and\n"
    "'dorva copy' add to: the errors of the last marks, the characters from weakest\n"
    "to strongest, and a set to practise next in the learning mode.\n"
    "\n"
    "  --json  the progress as one JSON object\n"
    "\n"
    "Exit status: 0 shown, 2 trouble, 130 break key.\n");

// The last part of the history that is read: some thousands of marks.
constexpr std::size_t HISTORY_BYTES = 1 << 20;

struct StatsState {
  char history[HISTORY_BYTES];
  Progress progress;
  char output[1 << 16];
};

StatsState state;

void note_damaged(const Progress& progress, bool cut) {
  for (int i = 0; i < progress.damaged && i < NOTED_DAMAGED_LINES; ++i) {
    char text[120];
    if (cut) {
      std::snprintf(text, sizeof text, "%s", tr("a damaged line of the history is skipped"));
    } else {
      std::snprintf(text, sizeof text, tr("line %d of the history cannot be read; it is skipped"),
                    progress.damaged_line[i]);
    }
    complain("stats", text);
  }
  if (progress.damaged > NOTED_DAMAGED_LINES) {
    char text[120];
    std::snprintf(text, sizeof text, tr("%d more damaged lines are skipped"), progress.damaged - NOTED_DAMAGED_LINES);
    complain("stats", text);
  }
}

void put_no_history(const HistoryPath& where, bool json, TextOut& out) {
  if (json) {
    put(out, "{\"marks\":0,\"damaged_lines\":0,\"recent\":[],\"characters\":[],\"learning_set\":\"\"}\n");
    return;
  }
  put(out, tr_sheet("No marks in the history yet"));
  if (where.ok) {
    put(out, " (");
    put_shown_name(out, where.path, 60);
    put(out, ")");
  }
  put(out, tr_sheet(".\nTo begin: write a file with dorva, listen to it and copy it on paper,\n"
                    "then mark the copy with  dorva check EXAM copy.txt\n"
                    "or copy at the keyboard with  dorva copy EXAM\n"));
}

}  // namespace

int run_stats(int argc, const char* const* argv) {
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(tr(USAGE), stdout);
      return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
    }
    if (std::strcmp(argv[i], "--json") != 0) {
      char text[300];
      TextOut line{text, sizeof text - 1};
      put(line, tr("unknown argument '"));
      put_shown_name(line, argv[i], 100);
      put(line, tr("'; see 'dorva stats --help'"));
      text[line.length] = '\0';
      complain("stats", text);
      return STATUS_TROUBLE;
    }
    json = true;
  }
  HistoryPath where = find_history(MissingDirectory::LEAVE);
  std::size_t length = 0;
  bool cut = false;
  bool found = where.ok && read_history(where, state.history, HISTORY_BYTES, length, cut);
  if (found) read_progress(std::string_view(state.history, length), cut, state.progress);
  if (found) note_damaged(state.progress, cut);
  TextOut out{state.output, sizeof state.output};
  if (!found || state.progress.marks == 0) {
    put_no_history(where, json, out);
  } else if (json) {
    write_progress_json(state.progress, out);
  } else {
    write_progress_picture(state.progress, block_characters_shown(), out);
  }
  if (!show_standard_output(out.text())) {
    complain("stats", tr("standard output cannot be written"));
    return STATUS_TROUBLE;
  }
  return 0;
}

}  // namespace dorva

#include "commands/stats.h"

#include <cstdio>
#include <cstring>

#include "commands/error_line.h"
#include "commands/mark_output.h"
#include "marking/progress.h"
#include "marking/progress_json.h"
#include "marking/progress_picture.h"
#include "marking/text_out.h"
#include "platform/files/history_store.h"
#include "platform/terminal/sheet_output.h"
#include "platform/text/block_characters.h"
#include "platform/text/language.h"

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
    "Exit status: 0 shown, 2 trouble (the history not read), 130 break key.\n");

// The history is read this much at a time, whatever its length.
constexpr std::size_t HISTORY_PIECE_BYTES = 1 << 16;

struct StatsState {
  char piece[HISTORY_PIECE_BYTES];
  Progress progress;
  char output[1 << 16];
};

// Made at the first use, so that no other run builds it.
StatsState& stats_state() {
  static StatsState state;
  return state;
}

void take_piece(void* reader, std::string_view piece) { add_history_bytes(*static_cast<Progress*>(reader), piece); }

void note_damaged(const Progress& progress) {
  for (int i = 0; i < progress.damaged && i < NOTED_DAMAGED_LINES; ++i) {
    char text[120];
    std::snprintf(text, sizeof text, tr("line %d of the history cannot be read; it is skipped"),
                  progress.damaged_line[i]);
    complain("stats", text);
  }
  if (progress.damaged > NOTED_DAMAGED_LINES) {
    char text[120];
    std::snprintf(text, sizeof text, tr("%d more damaged lines are skipped"), progress.damaged - NOTED_DAMAGED_LINES);
    complain("stats", text);
  }
}

// "the history 'PATH' cannot be read: REASON", as check says of its texts.
void complain_unread(const HistoryPath& where, const char* reason) {
  char text[600];
  TextOut line{text, sizeof text - 1};
  put(line, tr("the history '"));
  put_shown_name(line, where.path, 300);
  put(line, tr("' cannot be read: "));
  put(line, reason);
  text[line.length] = '\0';
  complain("stats", text);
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

int stats_command(int argc, const char* const* argv) {
  StatsState& state = stats_state();
  bool json = false;
  constexpr OptionEntry STATS_OPTIONS[] = {JSON_OPTION};
  Refusal why{};
  auto take = [&json](const OptionItem& item, Refusal& refusal) {
    if (item.kind == OptionItemKind::OPTION) return json = true;
    say_refusal(refusal, tr("unexpected argument '%s'"), item.value);
    return false;
  };
  switch (read_command_line(argc, argv, STATS_OPTIONS, why, take)) {
    case ArgumentsRead::HELP: std::fputs(tr(USAGE), stdout); return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
    case ArgumentsRead::REFUSED: return refuse_line("stats", why.text);
    case ArgumentsRead::RUN: break;
  }
  HistoryPath where = find_history(MissingDirectory::LEAVE);
  HistoryRead read = HistoryRead::NO_HISTORY;
  if (where.ok) {
    char reason[200] = "";
    start_progress(state.progress);
    read = read_history(where, state.piece, sizeof state.piece, take_piece, &state.progress, reason, sizeof reason);
    if (read == HistoryRead::TROUBLE) {
      complain_unread(where, reason);
      return STATUS_TROUBLE;
    }
    end_progress(state.progress);
  }
  bool found = read == HistoryRead::READ;
  if (found) note_damaged(state.progress);
  TextOut out{state.output, sizeof state.output};
  if (!found || (state.progress.marks == 0 && state.progress.drills == 0)) {
    put_no_history(where, json, out);
  } else if (state.progress.marks == 0 && !json) {
    put_drill_line(state.progress, out);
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

// The user's own history of marks: one line per mark, appended to
// $XDG_DATA_HOME/dorva/history.tsv (~/.local/share/dorva/ when unset) on
// POSIX, %APPDATA%\dorva\history.tsv on Windows. Writers take turns on the
// file and each line goes in with one append-mode write, so lines of two
// runs at once never mix, and neither is lost; readers take no turn.
#pragma once

#include <cstddef>
#include <string_view>

namespace dorva {

struct HistoryPath {
  bool ok;
  char path[4096];   // UTF-8
  char reason[160];  // why there is none, when !ok
};

// Whether finding the history makes its directories when they are missing:
// a reader of the history leaves them alone, a writer needs them.
enum class MissingDirectory { LEAVE, MAKE };

// Where the history is. With MissingDirectory::MAKE, the directories are
// made when missing (ok false, with the reason, when they cannot be).
HistoryPath find_history(MissingDirectory missing);

// Appends one whole line ('\n' ended) in one write, with the line end the
// file's last line lacks (an editor may have taken it) put before it in
// the same write; false with the reason.
bool append_history_line(const HistoryPath& where, std::string_view line, char* reason, int reason_size);

enum class HistoryRead { READ, NO_HISTORY, TROUBLE };

// Takes each piece of the history in turn, as read.
using HistoryPiece = void (*)(void* reader, std::string_view piece);

// Reads the whole history from its start, `capacity` bytes of `buffer` at
// a time, handing each piece to `take`. NO_HISTORY when there is no file;
// TROUBLE, with the reason, when it cannot be opened or read to its end.
HistoryRead read_history(const HistoryPath& where, char* buffer, std::size_t capacity, HistoryPiece take, void* reader,
                         char* reason, int reason_size);

}  // namespace dorva

/*
 * Copies text into a fixed buffer, swapping marks and line ends for the caller's bytes, and hands
 * the buffer on whenever the next part would not fit.
 */
#include "platform/terminal/sheet_output.h"

#include <cstring>

namespace dorva {

bool write_sheet_pieces(std::string_view text, const SheetBytes& bytes, SheetWriter write, void* to) {
  char piece[SHEET_PIECE];
  std::size_t used = 0;
  for (char c : text) {
    std::string_view part = c == HIGHLIGHT_ON    ? bytes.highlight_on
                            : c == HIGHLIGHT_OFF ? bytes.highlight_off
                            : c == '\n'          ? bytes.line_end
                                                 : std::string_view(&c, 1);
    // With 4095 bytes held, CR LF would make 4097: the 4095 go out first, so no part is split.
    if (used + part.size() > sizeof piece) {
      if (!write(to, piece, used)) return false;
      used = 0;
    }
    // Bytes, not a string. NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    if (!part.empty()) std::memcpy(piece + used, part.data(), part.size());
    used += part.size();
  }
  return used == 0 || write(to, piece, used);
}

}  // namespace dorva

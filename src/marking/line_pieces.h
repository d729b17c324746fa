// The lines of a text read in pieces of any size (a history, a course's
// state), each put together in a buffer of N bytes: a line longer than that
// is known as too long, and its bytes are not kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace dorva {

template <std::size_t N>
struct LinePieces {
  char line[N];
  std::size_t length;
  bool too_long;
  int number;  // the lines ended so far
};

// One ended line: its text without the line end (a CR before it left out
// too), its number from 1, and whether it was too long to keep.
struct PieceLine {
  std::string_view text;
  int number;
  bool too_long;
};

template <std::size_t N>
void line_pieces_start(LinePieces<N>& pieces) {
  pieces.length = 0;
  pieces.too_long = false;
  pieces.number = 0;
}

// The line put together so far, ended; the buffer starts again.
template <std::size_t N>
PieceLine end_line_piece(LinePieces<N>& pieces) {
  std::string_view text(pieces.line, pieces.length);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  PieceLine line{text, ++pieces.number, pieces.too_long};
  pieces.length = 0;
  pieces.too_long = false;
  return line;
}

// Hands each line of `bytes` that ends in it to `take(PieceLine)`; the
// bytes after the last line end wait for the next piece.
template <std::size_t N, typename Take>
void add_line_pieces(LinePieces<N>& pieces, std::string_view bytes, Take take) {
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view part = bytes.substr(0, end);
    if (part.size() > N - pieces.length) {
      pieces.too_long = true;
    } else if (!pieces.too_long) {
      std::copy(part.begin(), part.end(), pieces.line + pieces.length);
      pieces.length += part.size();
    }
    if (end == std::string_view::npos) return;
    take(end_line_piece(pieces));
    bytes.remove_prefix(end + 1);
  }
}

// A last line without its line end is still a line.
template <std::size_t N>
bool line_piece_waits(const LinePieces<N>& pieces) {
  return pieces.length > 0 || pieces.too_long;
}

}  // namespace dorva

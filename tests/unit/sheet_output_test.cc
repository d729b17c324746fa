#include "platform/terminal/sheet_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorva {
namespace {

// Keeps every piece handed on; fails the piece numbered `fail_at`.
struct Pieces {
  std::vector<std::string> taken;
  int fail_at = -1;
};

bool take_piece(void* to, const char* bytes, std::size_t count) {
  auto& pieces = *static_cast<Pieces*>(to);
  if (static_cast<int>(pieces.taken.size()) == pieces.fail_at) return false;
  pieces.taken.emplace_back(bytes, count);
  return true;
}

std::string joined(const Pieces& pieces) {
  std::string all;
  for (const std::string& piece : pieces.taken) all += piece;
  return all;
}

constexpr SheetBytes TERMINAL{"\x1b[7m", "\x1b[27m", "\n"};
constexpr SheetBytes PLAIN_CRLF{"", "", "\r\n"};

TEST(SheetOutput, MarksBecomeTheBytesOfTheirWayOut) {
  struct Case {
    std::string text;
    SheetBytes bytes;
    std::string sent;
  } cases[] = {
      {"ab\x01"
       "c\x02"
       "d\n",
       TERMINAL, "ab\x1b[7mc\x1b[27md\n"},
      {"ab\x01"
       "c\x02"
       "d\n",
       PLAIN_CRLF, "abcd\r\n"},
      {"\n\n", PLAIN_CRLF, "\r\n\r\n"},
      {"\x01\x02", PLAIN_CRLF, ""},
      {"", TERMINAL, ""},
  };
  for (const Case& c : cases) {
    Pieces pieces;
    EXPECT_TRUE(write_sheet_pieces(c.text, c.bytes, take_piece, &pieces));
    EXPECT_EQ(joined(pieces), c.sent) << c.text;
  }
}

// A long text goes out whole in full pieces, none over the limit, and a
// mark's bytes are never cut across two pieces.
TEST(SheetOutput, LongTextGoesInPiecesThatKeepMarksWhole) {
  std::string text;
  std::string sent;
  for (int i = 0; i < 3000; ++i) {
    text += "x\x01y\x02\n";
    sent += "x\x1b[7my\x1b[27m\n";
  }
  Pieces pieces;
  ASSERT_TRUE(write_sheet_pieces(text, TERMINAL, take_piece, &pieces));
  EXPECT_EQ(joined(pieces), sent);
  ASSERT_GT(pieces.taken.size(), 2U);
  for (std::size_t i = 0; i < pieces.taken.size(); ++i) {
    const std::string& piece = pieces.taken[i];
    EXPECT_LE(piece.size(), SHEET_PIECE);
    // Full but for a mark that did not fit, the last one aside.
    if (i + 1 < pieces.taken.size()) {
      EXPECT_GT(piece.size(), SHEET_PIECE - 5);
    }
    for (std::size_t at = piece.find('\x1b'); at != std::string::npos; at = piece.find('\x1b', at + 1)) {
      bool whole = piece.compare(at, 4, "\x1b[7m") == 0 || piece.compare(at, 5, "\x1b[27m") == 0;
      EXPECT_TRUE(whole) << "a mark cut at the end of piece " << i;
    }
  }
}

TEST(SheetOutput, AFailedPieceEndsTheWrite) {
  std::string text(3 * SHEET_PIECE, 'a');
  Pieces pieces;
  pieces.fail_at = 1;
  EXPECT_FALSE(write_sheet_pieces(text, PLAIN_CRLF, take_piece, &pieces));
  EXPECT_EQ(pieces.taken.size(), 1U);
}

}  // namespace
}  // namespace dorva

/*
 * Feeds bytes one by one through screen_write_byte and checks the cells, cursor and pending flags
 * they leave in a Screen. Cursor rows and columns count from 1, while the cell array counts from
 * 0. Writes within a test build on each other, so each expectation depends on where the previous
 * write left the cursor.
 */
#include "platform/screen/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

std::string row_text(const Screen& screen, int row) {
  std::string text(reinterpret_cast<const char*>(screen.cells[row - 1]), screen.columns);
  // On a blank row find_last_not_of gives npos, and adding 1 wraps to 0, so the whole text is
  // erased.
  return text.erase(text.find_last_not_of(' ') + 1);
}

void write(Screen& screen, const std::string& bytes) {
  for (char byte : bytes) screen_write_byte(screen, static_cast<std::uint8_t>(byte));
}

class ScreenGrid : public ::testing::Test {
 protected:
  void SetUp() override { screen_init(screen, 80, 25); }
  Screen screen;
};

TEST_F(ScreenGrid, AByteInColumn80LeavesTheCursorPastTheEnd) {
  write(screen, std::string(80, 'a'));
  EXPECT_EQ(screen.row, 1);
  EXPECT_EQ(screen.column, 81);
  write(screen, "b");
  EXPECT_EQ(screen.row, 2);
  EXPECT_EQ(screen.column, 2);
  // The 79 letters fill columns 2 to 80 of row 2, so the break arrives with the cursor at column
  // 81.
  write(screen, std::string(79, 'c') + "\r");
  EXPECT_EQ(screen.row, 3);  // a line break at column 81 moves on one row only
}

TEST_F(ScreenGrid, TabWritesBlanksToTheNextTabStop) {
  // Stops are 8 columns apart: the tabs go from column 3 to 9, then from 10 to 17 and 25.
  write(screen, "ab\tc\t\t");
  EXPECT_EQ(row_text(screen, 1), "ab      c");
  EXPECT_EQ(screen.column, 25);
  write(screen, "12345678\t");  // from column 25 to 33: at least one blank
  EXPECT_EQ(screen.column, 41);
}

TEST_F(ScreenGrid, CursorBytesStayInsideTheWindow) {
  write(screen, "\x1e\x1d");
  EXPECT_EQ(screen.row, 1);
  EXPECT_EQ(screen.column, 1);
  write(screen, "\x1f\x1f\x1d");  // left from column 1 goes to column 80 of the row above
  EXPECT_EQ(screen.row, 2);
  EXPECT_EQ(screen.column, 80);
  write(screen, "\x1c");  // right past column 80: next row, column 1
  EXPECT_EQ(screen.row, 3);
  EXPECT_EQ(screen.column, 1);
  for (int i = 0; i < 30; ++i) write(screen, "\x1f");
  EXPECT_EQ(screen.row, 24);
  write(screen, "\x0b");
  EXPECT_EQ(screen.row, 1);
  EXPECT_EQ(screen.column, 1);
}

TEST_F(ScreenGrid, BellBeepsWithoutMovingAndFormFeedClears) {
  write(screen, "ab\x07");
  EXPECT_EQ(screen.pending_beeps, 1);
  EXPECT_EQ(screen.column, 3);
  write(screen, "\x0c");
  EXPECT_EQ(row_text(screen, 1), "");
  EXPECT_EQ(screen.column, 1);
  EXPECT_TRUE(screen.clear_pending);
}

TEST_F(ScreenGrid, EveryOtherByteIsAGlyph) {
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once.
  write(screen, std::string("\x00\x01\x1b\x7f\xff\xc9", 6));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(screen.cells[0]), 6), std::string("\x00\x01\x1b\x7f\xff\xc9", 6));
}

TEST_F(ScreenGrid, KeyLineHasTenFieldsOfEightColumns) {
  screen.key_line = true;
  screen_draw_key_line(screen);
  EXPECT_EQ(row_text(screen, 25), "1       2       3       4       5       6       7       8       9       10");
  screen.key_line = false;
  screen_draw_key_line(screen);
  EXPECT_EQ(row_text(screen, 25), "");
}

TEST_F(ScreenGrid, ScrollingMovesRowsOneTo24Only) {
  screen.key_line = true;
  screen_draw_key_line(screen);
  // The first 23 breaks bring the cursor to row 24; the last one scrolls once and drops the "0"
  // row.
  for (int i = 0; i < 24; ++i) write(screen, std::to_string(i) + "\n");
  EXPECT_EQ(row_text(screen, 1), "1");
  EXPECT_EQ(row_text(screen, 23), "23");
  EXPECT_EQ(row_text(screen, 24), "");
  EXPECT_EQ(row_text(screen, 25).substr(0, 1), "1");
  EXPECT_EQ(screen.pending_scrolls, 1);
}

TEST(ScreenSize, TinyScreensStillWork) {
  Screen screen;
  screen_init(screen, 1, 2);
  write(screen, "abc\t\x1c\x1d\x1e\x1f\n");
  EXPECT_EQ(screen.row, 1);
  // Column 2 is the position past the end of a one-column row.
  EXPECT_LE(screen.column, 2);
}

}  // namespace
}  // namespace dorva

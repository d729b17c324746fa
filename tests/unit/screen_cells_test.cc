#include "platform/screen/screen_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

class ScreenCells : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_init(screen, 80, 25);
    cell_view_init(view, 80, 25);
  }
  void write(const std::string& bytes) {
    for (char byte : bytes) screen_write_byte(screen, static_cast<std::uint8_t>(byte));
  }
  // The rectangle as "left,top width x height", or "none".
  static std::string area(const CellUpdate& update) {
    if (!update.write) return "none";
    const CellRectangle& a = update.area;
    return std::to_string(a.left) + "," + std::to_string(a.top) + " " + std::to_string(a.right - a.left + 1) + "x" +
           std::to_string(a.bottom - a.top + 1);
  }
  // The characters of one row of the last update's rectangle.
  std::u16string row_of_update(const CellUpdate& update, int row) const {
    int width = update.area.right - update.area.left + 1;
    std::u16string text;
    for (int column = 0; column < width; ++column)
      text += static_cast<char16_t>(view.cells[row * width + column].character);
    return text;
  }
  Screen screen;
  CellView view;
};

TEST_F(ScreenCells, TheFirstUpdateWritesTheWholeWindowInUnicodeWithAttribute07) {
  write("\x01\xc9\xcd\x8a\x7f");  // smiling face, frame corner, double line, è, house
  CellUpdate update = build_cell_update(view, screen);
  EXPECT_EQ(area(update), "0,0 80x25");
  EXPECT_EQ(row_of_update(update, 0).substr(0, 6), u"\u263A\u2554\u2550\u00E8\u2302 ");
  for (int cell = 0; cell < 80 * 25; ++cell) ASSERT_EQ(view.cells[cell].attribute, 0x07) << cell;
  EXPECT_EQ(area(build_cell_update(view, screen)), "none");  // nothing changed since
}

TEST_F(ScreenCells, EachUpdateIsTheSmallestRectangleHoldingTheChanges) {
  build_cell_update(view, screen);
  write("prompt  x");
  EXPECT_EQ(area(build_cell_update(view, screen)), "0,0 9x1");
  write("y");  // one typed key: one cell
  CellUpdate update = build_cell_update(view, screen);
  EXPECT_EQ(area(update), "9,0 1x1");
  EXPECT_EQ(row_of_update(update, 0), u"y");
  screen_put_cell(screen, 3, 5, 'a');
  screen_put_cell(screen, 2, 70, 'b');
  update = build_cell_update(view, screen);
  EXPECT_EQ(area(update), "4,1 66x2");
  EXPECT_EQ(row_of_update(update, 0)[65], u'b');
  EXPECT_EQ(row_of_update(update, 1)[0], u'a');
}

TEST_F(ScreenCells, AScrollOrAClearIsWrittenAsTheCellsItChanged) {
  build_cell_update(view, screen);
  for (int row = 1; row <= 24; ++row)
    write(std::string(10, static_cast<char>('a' + row % 26)) + (row < 24 ? "\n" : ""));
  build_cell_update(view, screen);
  write("\n");  // the window scrolls; the key line stays
  CellUpdate update = build_cell_update(view, screen);
  EXPECT_EQ(area(update), "0,0 10x24");
  EXPECT_EQ(screen.pending_scrolls, 0);
  screen_clear(screen);  // the rows left after the scroll
  EXPECT_EQ(area(build_cell_update(view, screen)), "0,0 10x23");
  EXPECT_FALSE(screen.clear_pending);
}

TEST_F(ScreenCells, TheCursorStaysOnTheRowPastItsEndAndTakesTheInsertShape) {
  build_cell_update(view, screen);
  write(std::string(79, 'x'));
  write("y");  // the cursor waits past the last column
  CellUpdate update = build_cell_update(view, screen);
  EXPECT_EQ(update.cursor_column, 79);
  EXPECT_EQ(update.cursor_row, 0);
  EXPECT_FALSE(update.insert_cursor);
  screen.insert_cursor = true;
  update = build_cell_update(view, screen);
  EXPECT_EQ(area(update), "none");
  EXPECT_TRUE(update.insert_cursor);
}

TEST_F(ScreenCells, BeepsAreCountedUpToSixteenAndUsedUp) {
  for (int beep = 0; beep < 20; ++beep) screen_beep(screen);
  EXPECT_EQ(build_cell_update(view, screen).beeps, 16);
  EXPECT_EQ(build_cell_update(view, screen).beeps, 0);
}

// The window's corner follows the cursor's cell as a smaller terminal's does.
TEST_F(ScreenCells, ANarrowerWindowAfterAResizeIsRepaintedAroundTheCursor) {
  write("abcd");
  build_cell_update(view, screen);
  cell_view_resize(view, 5, 25);
  CellUpdate update = build_cell_update(view, screen);
  EXPECT_EQ(area(update), "0,0 5x25");
  EXPECT_EQ(row_of_update(update, 0), u"abcd ");  // the cursor's cell is on view from column 1
  EXPECT_EQ(update.cursor_column, 4);
  write("efghij");  // the cursor leaves the view: it pans to put it in the middle
  update = build_cell_update(view, screen);
  EXPECT_EQ(area(update), "0,0 5x25");
  EXPECT_EQ(row_of_update(update, 0), u"ij   ");
  EXPECT_EQ(update.cursor_column, 2);
  write("k");  // still on view: one cell
  EXPECT_EQ(area(build_cell_update(view, screen)), "2,0 1x1");
}

TEST_F(ScreenCells, AShorterWindowFollowsTheCursorRowAndALargerOneIsBlankBeyondTheScreen) {
  for (int row = 1; row <= 20; ++row) write(std::string(1, static_cast<char>('A' + row)) + "\n");
  cell_view_resize(view, 80, 10);
  CellUpdate update = build_cell_update(view, screen);
  EXPECT_EQ(update.cursor_row, 9);
  EXPECT_EQ(row_of_update(update, 9)[0], u' ');  // the cursor's row, screen row 21
  EXPECT_EQ(row_of_update(update, 8)[0], u'U');  // screen row 20
  cell_view_resize(view, 90, 30);
  update = build_cell_update(view, screen);
  EXPECT_EQ(area(update), "0,0 90x30");
  EXPECT_EQ(row_of_update(update, 0).substr(78), std::u16string(12, u' '));
  EXPECT_EQ(row_of_update(update, 27), std::u16string(90, u' '));
  EXPECT_EQ(update.cursor_row, 20);
}

// The console window takes the same view as a terminal: Ctrl+T's key line in
// place of the window's last row when the cursor's row is far above it.
TEST_F(ScreenCells, TheKeyLineTakesTheLastRowOfAShorterWindow) {
  write("menu");
  cell_view_resize(view, 80, 12);
  build_cell_update(view, screen);
  screen.key_line = true;
  screen_draw_key_line(screen);
  CellUpdate update = build_cell_update(view, screen);
  EXPECT_EQ(area(update), "0,11 74x1");
  EXPECT_EQ(row_of_update(update, 0).substr(0, 10), u"1       2 ");
  EXPECT_EQ(update.cursor_row, 0);
  screen.key_line = false;
  screen_draw_key_line(screen);
  EXPECT_EQ(area(build_cell_update(view, screen)), "0,11 74x1");  // blank again, as screen row 12
}

}  // namespace
}  // namespace dorva

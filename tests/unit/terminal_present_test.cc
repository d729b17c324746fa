#include "platform/terminal_present.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

namespace dorva {
namespace {

class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_init(screen, 80, 25);
    view_init(view, -1, 80, 25);
  }
  std::string update() {
    std::size_t length = build_update(view, screen);
    return std::string(view.out, length);
  }
  void clear_and_home() { screen_clear(screen); }
  void write(const std::string& bytes) {
    for (char byte : bytes) screen_write_byte(screen, static_cast<std::uint8_t>(byte));
  }
  Screen screen;
  TerminalView view;
};

TEST_F(PresentTest, TheFirstUpdateErasesTheTerminalAndDrawsOnlyWhatIsNotBlank) {
  write("\n\xc9\xcd\xbb   x\n");
  std::string bytes = update();
  EXPECT_EQ(bytes, "\x1b[?25l\x1b[H\x1b[2J\r\n\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97   x\r\n\x1b[4 q\x1b[?25h");
  EXPECT_EQ(update(), "");  // nothing changed since
}

TEST_F(PresentTest, OneTypedKeySendsOnlyItsGlyph) {
  write("prompt  ");
  update();
  write("\x8a");  // è
  EXPECT_EQ(update(), "\xc3\xa8");
}

TEST_F(PresentTest, AChangeElsewhereMovesTheCursorThereAndBack) {
  write("abcdef");
  update();
  screen_put_cell(screen, 1, 2, 'X');
  EXPECT_EQ(update(), "\x1b[5DX\x1b[4C");
}

TEST_F(PresentTest, BackspaceAtTheEndOfAnAnswerIsThreeBytes) {
  write("abc");
  update();
  screen_put_cell(screen, 1, 3, ' ');
  screen.column = 3;
  EXPECT_EQ(update(), "\b \b");
}

TEST_F(PresentTest, ALineBreakOnTheLastRowIsAScrollNotARepaint) {
  for (int i = 1; i <= 24; ++i) write(std::string(70, static_cast<char>('a' + i % 26)) + (i < 24 ? "\n" : ""));
  update();
  write("\n");
  std::string bytes = update();
  EXPECT_NE(bytes.find("\x1b[1;24r\x1b[24;1H\n\x1b[r"), std::string::npos);
  EXPECT_LT(bytes.size(), 40u) << bytes;
  // What the terminal now shows matches the screen.
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(std::string(reinterpret_cast<char*>(view.front[row]), 80),
              std::string(reinterpret_cast<char*>(screen.cells[row]), 80));
  }
}

TEST_F(PresentTest, AOneRowWindowIsRedrawnNotScrolled) {
  // Terminals ignore a one-row scrolling region: a scroll sent that way would
  // move the cursor off the window and leave the old row on show.
  screen_init(screen, 1, 2);
  view_init(view, -1, 1, 2);
  write("a");
  update();
  write("\n");  // the window scrolls and its row is blank
  std::string bytes = update();
  EXPECT_EQ(bytes.find("r"), std::string::npos) << bytes;
  // The blank is sent over the "a" (the cursor shape went with the first update).
  EXPECT_NE(bytes.find(' '), std::string::npos) << bytes;
}

TEST_F(PresentTest, CursorShapeFollowsTheInsertModeAndBeepsAreBel) {
  update();
  screen.insert_cursor = true;
  screen_beep(screen);
  EXPECT_EQ(update(), "\x1b[2 q\x07");
  EXPECT_EQ(screen.pending_beeps, 0);
  for (int key = 0; key < 3; ++key) screen_beep(screen);  // three refused keys in one batch
  EXPECT_EQ(update(), "\x07\x07\x07");
  for (int key = 0; key < 40; ++key) screen_beep(screen);
  EXPECT_EQ(update(), std::string(16, '\x07'));
}

TEST_F(PresentTest, ASmallerTerminalAfterAResizeClipsTheOutput) {
  write(std::string(80, 'w'));
  view.columns = 40;
  view.rows = 10;
  view_invalidate(view);
  std::string bytes = update();
  EXPECT_EQ(bytes.find(std::string(41, 'w')), std::string::npos);
  EXPECT_NE(bytes.find(std::string(40, 'w')), std::string::npos);
}

TEST_F(PresentTest, TheLastUpdateGivesBackTheDefaultCursorShape) {
  update();  // the first update sets the overwrite (underline) shape
  write("summary");
  view.closing = true;
  EXPECT_EQ(update(), "summary\x1b[0 q");
  view_init(view, -1, 80, 25);  // a terminal whose shape was never changed
  view.closing = true;
  update();
  EXPECT_EQ(update(), "");
}

TEST_F(PresentTest, AShorterTerminalFollowsTheCursorRow) {
  view_init(view, -1, 80, 10);
  for (int i = 1; i <= 15; ++i) write("row" + std::to_string(i) + "\n");
  write("typing");  // the cursor is on screen row 16
  std::string bytes = update();
  EXPECT_EQ(view.top, 7);  // screen rows 7 to 16 on the terminal's 10 rows
  EXPECT_NE(bytes.find("row7"), std::string::npos);
  EXPECT_EQ(bytes.find("row6"), std::string::npos);
  EXPECT_EQ(view.cursor_row, 10);  // the terminal's last row, after "typing"
  EXPECT_EQ(view.cursor_column, 7);
  clear_and_home();
  update();
  EXPECT_EQ(view.top, 1);  // back to the top once the cursor is
}

TEST_F(PresentTest, PresentSendsEachUpdateInOneWrite) {
  int fd = memfd_create("terminal", 0);
  view_init(view, fd, 80, 25);
  write("hello");
  ASSERT_TRUE(present(view, screen));
  write(" world");
  ASSERT_TRUE(present(view, screen));
  ASSERT_TRUE(present(view, screen));  // nothing changed: no write
  EXPECT_EQ(view.writes, 2u);
  EXPECT_EQ(view.bytes_sent, static_cast<std::uint64_t>(lseek(fd, 0, SEEK_CUR)));
  close(fd);
}

}  // namespace
}  // namespace dorva

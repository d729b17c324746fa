#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "latin1_charset.h"
#include "model_terminal.h"
#include "platform/screen/screen_ansi.h"
#include "platform/screen/view_origin.h"
#include "platform/terminal/terminal_posix.h"

namespace dorva {
namespace {

// ASCII stands for itself; any other character shows as '#'.
char ascii(std::uint32_t code_point) { return code_point < 0x80 ? static_cast<char>(code_point) : '#'; }

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class ScreenAnsi : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_init(screen, 80, 25);
    view_init(view, -1, 80, 25);
    terminal.start(80, 25);
  }
  // Builds the update and plays it on the model terminal.
  std::string update() {
    std::size_t length = build_update(view, screen);
    terminal.play(view.out, length);
    EXPECT_EQ(terminal.fault, nullptr) << terminal.fault;
    return std::string(view.out, length);
  }
  // The terminal takes another size, as on SIGWINCH: what it shows is unknown.
  void resize_terminal(int columns, int rows) {
    view.columns = columns;
    view.rows = rows;
    view_invalidate(view);
    terminal.start(columns, rows);
  }
  // Row N of the model terminal, trailing blanks removed.
  std::string shown(int row) {
    std::string text;
    for (int column = 1; column <= terminal.columns; ++column) text += ascii(terminal.cells[row - 1][column - 1]);
    return trimmed(text);
  }
  // Every row of the terminal shows the screen's cells from view.top and
  // view.left, and its cursor stands on the screen's cursor cell.
  void expect_terminal_shows_the_screen() {
    int height = std::min(screen.rows - view.top + 1, view.rows);
    int width = std::min(screen.columns - view.left + 1, view.columns);
    for (int row = 1; row <= height; ++row) {
      std::string want;
      for (int column = 1; column <= width; ++column) {
        want += ascii(screen.cells[screen_row_on_view(view.top, view.rows, row, screen) - 1][view.left + column - 2]);
      }
      EXPECT_EQ(shown(row), trimmed(want)) << "terminal row " << row;
    }
    EXPECT_EQ(terminal.row, screen.row - view.top + 1);
    EXPECT_EQ(terminal.column, std::min(screen.column, screen.columns) - view.left + 1);
  }
  void clear_and_home() { screen_clear(screen); }
  void write(const std::string& bytes) {
    for (char byte : bytes) screen_write_byte(screen, static_cast<std::uint8_t>(byte));
  }
  Screen screen;
  TerminalView view;
  ModelTerminal terminal;
};

TEST_F(ScreenAnsi, TheFirstUpdateErasesTheTerminalAndDrawsOnlyWhatIsNotBlank) {
  write("\n\xc9\xcd\xbb   x\n");
  std::string bytes = update();
  EXPECT_EQ(bytes, "\x1b[?25l\x1b[H\x1b[2J\r\n\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97   x\r\n\x1b[4 q\x1b[?25h");
  EXPECT_EQ(update(), "");  // nothing changed since
}

TEST_F(ScreenAnsi, OneTypedKeySendsOnlyItsGlyph) {
  write("prompt  ");
  update();
  write("\x8a");  // è
  EXPECT_EQ(update(), "\xc3\xa8");
}

TEST_F(ScreenAnsi, AChangeElsewhereMovesTheCursorThereAndBack) {
  write("abcdef");
  update();
  screen_put_cell(screen, 1, 2, 'X');
  EXPECT_EQ(update(), "\x1b[5DX\x1b[4C");
}

TEST_F(ScreenAnsi, BackspaceAtTheEndOfAnAnswerIsThreeBytes) {
  write("abc");
  update();
  screen_put_cell(screen, 1, 3, ' ');
  screen.column = 3;
  EXPECT_EQ(update(), "\b \b");
}

TEST_F(ScreenAnsi, ALineBreakOnTheLastRowIsAScrollNotARepaint) {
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

TEST_F(ScreenAnsi, AOneRowWindowIsRedrawnNotScrolled) {
  // Terminals ignore a one-row scrolling region: a scroll sent that way would
  // move the cursor off the window and leave the old row on show.
  screen_init(screen, 1, 2);
  view_init(view, -1, 1, 2);
  write("a");
  update();
  write("\n");  // the window scrolls and its row is blank
  std::string bytes = update();
  EXPECT_EQ(bytes.find('r'), std::string::npos) << bytes;
  // The blank is sent over the "a" (the cursor shape went with the first update).
  EXPECT_NE(bytes.find(' '), std::string::npos) << bytes;
}

TEST_F(ScreenAnsi, CursorShapeFollowsTheInsertModeAndBeepsAreBel) {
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

TEST_F(ScreenAnsi, ASmallerTerminalAfterAResizeClipsTheOutput) {
  write(std::string(80, 'w'));
  view.columns = 40;
  view.rows = 10;
  view_invalidate(view);
  std::string bytes = update();
  EXPECT_EQ(bytes.find(std::string(41, 'w')), std::string::npos);
  EXPECT_NE(bytes.find(std::string(40, 'w')), std::string::npos);
}

TEST_F(ScreenAnsi, TheLastUpdateGivesBackTheDefaultCursorShape) {
  update();  // the first update sets the overwrite (underline) shape
  write("summary");
  view.closing = true;
  EXPECT_EQ(update(), "summary\x1b[0 q");
  view_init(view, -1, 80, 25);  // a terminal whose shape was never changed
  view.closing = true;
  update();
  EXPECT_EQ(update(), "");
}

TEST_F(ScreenAnsi, AShorterTerminalFollowsTheCursorRow) {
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

// Ctrl+T's key line stays in sight on a terminal of 12 rows: with the cursor
// on a row that comes with the screen's last one, the terminal shows the
// screen's bottom rows; further up the key line takes the terminal's last
// row, and it gives the row back when switched off.
TEST_F(ScreenAnsi, TheKeyLineIsInSightOnAShorterTerminal) {
  resize_terminal(80, 12);
  const std::string key_line = "1       2       3       4       5       6       7       8       9       10";
  struct Case {
    int cursor_row;
    int top;
  };
  for (Case c : {Case{20, 14}, Case{14, 14}, Case{13, 3}, Case{5, 1}}) {
    clear_and_home();
    for (int row = 1; row < c.cursor_row; ++row) write("row" + std::to_string(row) + "\n");
    screen.key_line = true;
    screen_draw_key_line(screen);
    update();
    EXPECT_EQ(view.top, c.top) << "cursor on row " << c.cursor_row;
    EXPECT_EQ(shown(12), key_line) << "cursor on row " << c.cursor_row;
    EXPECT_EQ(terminal.row, c.cursor_row - c.top + 1);
    expect_terminal_shows_the_screen();
    screen.key_line = false;
    screen_draw_key_line(screen);
    update();
    EXPECT_EQ(view.top, c.top);  // the view stays where it is
    expect_terminal_shows_the_screen();
    EXPECT_NE(shown(12), key_line);
  }
}

// The summary after a clear, drawn while the terminal showed the question on
// the screen's row 24: five blank rows, six rows of summary from row 6, and the
// cursor on row 12 below them.
struct SummaryCase {
  int terminal_rows;
  int top;            // the screen row on the terminal's first row
  const char* first;  // what the terminal's first non-blank row reads
  int first_row;      // and which terminal row that is
};

class ScreenAnsiSummary : public ScreenAnsi, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(ScreenAnsiSummary, AfterAClearTheViewStartsFromTheTopAgain) {
  const SummaryCase& c = GetParam();
  resize_terminal(80, c.terminal_rows);
  write(std::string(23, '\n') + "question ");
  update();
  EXPECT_EQ(view.top, std::max(1, 24 - c.terminal_rows + 1));
  clear_and_home();
  write("\n\n\n\n\n=== rule\nline 7\nline 8\nline 9\nline 10\n=== rule\n");
  update();
  EXPECT_EQ(view.top, c.top);
  EXPECT_EQ(shown(c.first_row), c.first);
  for (int row = 1; row < c.first_row; ++row) EXPECT_EQ(shown(row), "") << "terminal row " << row;
  expect_terminal_shows_the_screen();
}

INSTANTIATE_TEST_SUITE_P(TerminalHeights, ScreenAnsiSummary,
                         ::testing::Values(SummaryCase{25, 1, "=== rule", 6},  // the whole screen
                                           SummaryCase{15, 1, "=== rule", 6},  // from row 1
                                           SummaryCase{12, 1, "=== rule", 6},  // just fits, cursor row last
                                           SummaryCase{7, 6, "=== rule", 1},   // the summary and the cursor
                                           SummaryCase{5, 8, "line 8", 1}));   // as much as the cursor allows

TEST_F(ScreenAnsi, ANarrowTerminalPansToKeepTheCursorCellOnView) {
  resize_terminal(40, 25);
  write(std::string(19, '\n') + " " + std::string(45, '_') + " ?  ");  // the menu prompt: the answer at column 51
  update();
  EXPECT_EQ(view.left, 31);  // the cursor in the middle of the 40 columns
  EXPECT_EQ(shown(20), "________________ ?");
  write("abc");
  EXPECT_EQ(update(), "abc");  // typing inside the view sends only what was typed
  EXPECT_EQ(shown(20), "________________ ?  abc");
  expect_terminal_shows_the_screen();
  write(std::string(17, 'd'));  // the cursor on screen column 71, past the view's last
  update();
  EXPECT_EQ(view.left, 41);  // as far right as the screen goes
  expect_terminal_shows_the_screen();
  screen.column = 45;  // moving inside the view does not pan
  EXPECT_EQ(update(), "\x1b[26D");
  EXPECT_EQ(view.left, 41);
  screen.column = 40;  // on view from column 1: the row is shown from its start
  update();
  EXPECT_EQ(view.left, 1);
  expect_terminal_shows_the_screen();
  write(std::string(41, 'e'));  // past the row's end: the cursor stands on column 80
  update();
  EXPECT_EQ(view.left, 41);
  EXPECT_EQ(terminal.column, 40);
  expect_terminal_shows_the_screen();
}

TEST_F(ScreenAnsi, AClearShowsColumnOneAgainAndGrowingBackShowsTheWholeScreen) {
  resize_terminal(30, 10);
  write(std::string(15, '\n') + std::string(40, 'x'));
  update();
  EXPECT_EQ(view.top, 7);
  EXPECT_EQ(view.left, 26);  // column 41 in the middle of the 30 columns
  clear_and_home();
  write("top" + std::string(25, '.'));  // the cursor on column 29, on the old view too
  update();
  EXPECT_EQ(view.top, 1);
  EXPECT_EQ(view.left, 1);
  EXPECT_EQ(shown(1), "top" + std::string(25, '.'));
  write(std::string(20, '\n') + std::string(70, 'y'));
  update();
  resize_terminal(80, 25);
  update();
  EXPECT_EQ(view.top, 1);
  EXPECT_EQ(view.left, 1);
  expect_terminal_shows_the_screen();
}

TEST_F(ScreenAnsi, APannedViewStillScrollsRatherThanRepaints) {
  resize_terminal(40, 25);
  for (int i = 1; i <= 24; ++i) write(std::string(70, static_cast<char>('a' + i % 26)) + (i < 24 ? "\n" : ""));
  update();
  EXPECT_EQ(view.left, 41);
  write("\n");
  write(std::string(60, 'z'));  // the cursor is back on the view's columns
  std::string bytes = update();
  EXPECT_EQ(view.left, 41);
  EXPECT_NE(bytes.find("\x1b[1;24r\x1b[24;1H\n\x1b[r"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos) << bytes;
  expect_terminal_shows_the_screen();
}

TEST_F(ScreenAnsi, PresentSendsEachUpdateInOneWrite) {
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

// The cursor shapes and the Alt mode in each terminal's own sequences, from
// the first update to the last.
TEST_F(ScreenAnsi, EachTerminalGetsItsOwnModeSequences) {
  struct Case {
    CursorStyle style;
    bool alt_escape;
    const char* first;   // sent by the first update (overwrite mode)
    const char* insert;  // the insert shape
    const char* last;    // the end of the last update
  };
  for (Case c :
       {Case{CursorStyle::DECSCUSR, false, "\x1b[4 q", "\x1b[2 q", "\x1b[0 q"},
        Case{CursorStyle::LINUX, false, "\x1b[?2c", "\x1b[?8c", "\x1b[?0c"},
        Case{CursorStyle::DECSCUSR, true, "\x1b[4 q\x1b[?1036s\x1b[?1036h", "\x1b[2 q", "\x1b[0 q\x1b[?1036r"}}) {
    screen_init(screen, 80, 25);
    view_init(view, -1, 80, 25);
    view.cursor_style = c.style;
    view.alt_escape = c.alt_escape;
    write("x");
    std::string first = update();
    EXPECT_NE(first.find(c.first), std::string::npos) << first;
    screen.insert_cursor = true;
    EXPECT_EQ(update(), c.insert);
    view.closing = true;
    std::string last = update();
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(update(), "");
    if (c.style == CursorStyle::LINUX) {
      EXPECT_EQ(first.find(" q"), std::string::npos) << first;
    }
  }
}

// Before a stop: the cursor on a new line below the terminal's last row and
// the terminal's own modes; after it everything is sent again.
TEST_F(ScreenAnsi, AReleaseGivesTheModesBackAndTheNextUpdateSendsAllAgain) {
  view.alt_escape = true;
  write("menu");
  update();
  EXPECT_EQ(std::string(view.out, build_release(view, ReleaseModes::CHANGED, ReleaseCursor::BELOW)),
            "\x1b[25;1H\r\n\x1b[0 q\x1b[?1036r");
  EXPECT_EQ(std::string(view.out, build_release(view, ReleaseModes::CHANGED, ReleaseCursor::IN_PLACE)),
            "");  // nothing left to give back
  std::string again = update();
  EXPECT_NE(again.find("\x1b[2Jmenu"), std::string::npos) << again;
  EXPECT_NE(again.find("\x1b[4 q\x1b[?1036s\x1b[?1036h"), std::string::npos) << again;
  // The copy for a fault's handler changes nothing in the view.
  EXPECT_EQ(std::string(view.out, build_release_bytes(view, ReleaseModes::ALL, ReleaseCursor::IN_PLACE)),
            "\x1b[?25h\x1b[0 q\x1b[?1036r");
  EXPECT_EQ(update(), "");
  // When what was sent is not known, every mode and the visible cursor; a
  // setting never saved is not restored, as that would bring back whatever
  // another program saved last.
  EXPECT_EQ(std::string(view.out, build_release(view, ReleaseModes::ALL, ReleaseCursor::IN_PLACE)),
            "\x1b[?25h\x1b[0 q\x1b[?1036r");
  EXPECT_EQ(std::string(view.out, build_release(view, ReleaseModes::ALL, ReleaseCursor::IN_PLACE)),
            "\x1b[?25h\x1b[0 q");
}

// A terminal in an 8-bit set (Latin-1): its letters go as its own bytes, the
// frames through the line-drawing set, and every update ends in ASCII.
class ScreenAnsiLatin1 : public ScreenAnsi {
 protected:
  void SetUp() override {
    ScreenAnsi::SetUp();
    view.charset = &latin1.charset;
    terminal.byte_set = latin1.characters;
  }
  Latin1 latin1;
};

TEST_F(ScreenAnsiLatin1, FramesGoThroughTheLineDrawingSetAndLettersAsThemselves) {
  write("\xC9\xCD\xCD\xBB \xC4 x\n\xBA l\x8A \xBA");
  std::string bytes = update();
  EXPECT_NE(bytes.find("\x1b(0lqqk q \x1b(Bx"), std::string::npos) << bytes;  // a blank needs no switch
  EXPECT_NE(bytes.find("\x1b(0x \x1b(Bl\xE8 \x1b(0x\x1b(B"), std::string::npos) << bytes;
  EXPECT_FALSE(terminal.line_drawing);
  const std::uint32_t row1[] = {0x250C, 0x2500, 0x2500, 0x2510, ' ', 0x2500, ' ', 'x'};
  for (int column = 1; column <= 8; ++column) EXPECT_EQ(terminal.cells[0][column - 1], row1[column - 1]) << column;
  EXPECT_EQ(terminal.cells[1][3], 0xE8u);
  // A glyph neither set has shows as '?'.
  write("\x01");
  EXPECT_EQ(update(), "?");
}

// The dearest screen there is, a line and a letter in turn on every cell of
// the largest screen, fits the update's buffer.
TEST_F(ScreenAnsiLatin1, TheWorstScreenFitsTheBuffer) {
  screen_init(screen, MAX_SCREEN_COLUMNS, MAX_SCREEN_ROWS);
  view_init(view, -1, MAX_SCREEN_COLUMNS, MAX_SCREEN_ROWS);
  view.charset = &latin1.charset;
  terminal.start(MAX_SCREEN_COLUMNS, MAX_SCREEN_ROWS);
  for (int row = 0; row < MAX_SCREEN_ROWS; ++row) {
    for (int column = 0; column < MAX_SCREEN_COLUMNS; ++column) {
      screen.cells[row][column] = column % 2 == 0 ? 0xCD : 'a';
    }
  }
  std::size_t length = build_update(view, screen);
  EXPECT_LE(length, PRESENT_BUFFER_SIZE);
  EXPECT_GT(length, static_cast<std::size_t>(MAX_SCREEN_ROWS) * MAX_SCREEN_COLUMNS * 3);
  terminal.play(view.out, length);
  EXPECT_EQ(terminal.fault, nullptr) << terminal.fault;
  EXPECT_EQ(terminal.cells[MAX_SCREEN_ROWS - 1][MAX_SCREEN_COLUMNS - 2], 0x2500u);
}

// A release that does not know what was sent puts back ASCII too; with UTF-8
// no set was ever switched.
TEST_F(ScreenAnsiLatin1, AReleaseOfUnknownStatePutsBackAscii) {
  write("\xCD");
  update();
  EXPECT_EQ(std::string(view.out, build_release(view, ReleaseModes::ALL, ReleaseCursor::IN_PLACE)),
            "\x1b[?25h\x1b[0 q\x1b(B");
  view.charset = &utf8_charset();
  EXPECT_EQ(std::string(view.out, build_release(view, ReleaseModes::ALL, ReleaseCursor::IN_PLACE)),
            "\x1b[?25h\x1b[0 q");
}

}  // namespace
}  // namespace dorva

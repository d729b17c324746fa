#include "services/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/keys/key_decoder.h"
#include "services/answer_view.h"
#include "services/run_steps.h"
#include "test_run.h"

namespace dorva {
namespace {

const std::string LABEL(28, 'L');

TEST(ConsolePlacementRule, AnItemThatDoesNotFitStartsOnTheNextRow) {
  struct Case {
    int item_length;
    int expected_row;
  };
  for (Case c : {Case{52, 1}, Case{53, 2}}) {
    TestRun t;
    print_text(t.run().console, LABEL);
    print_text(t.run().console, std::string(static_cast<std::size_t>(c.item_length), 'x'));
    EXPECT_EQ(t.screen().row, c.expected_row) << c.item_length;
    EXPECT_EQ(t.row_text(c.expected_row).back(), 'x');
    if (c.item_length == 52) {
      EXPECT_EQ(t.screen().column, 81);
    }
  }
}

TEST(ConsolePlacementRule, AnItemInColumnOneIsNeverPrecededByALineBreak) {
  TestRun t;
  print_line(t.run().console, std::string(200, 'y'));
  EXPECT_EQ(t.row_text(1), std::string(80, 'y'));
  EXPECT_EQ(t.row_text(3), std::string(40, 'y'));
  EXPECT_EQ(t.screen().row, 4);
}

TEST(ConsolePlacementRule, AnEightyByteLineUsesOneRow) {
  TestRun t;
  print_line(t.run().console, std::string(80, 'z'));
  print_line(t.run().console, "next");
  EXPECT_EQ(t.row_text(1), std::string(80, 'z'));
  EXPECT_EQ(t.row_text(2), "next");
}

TEST(ConsoleNumberItem, SignDigitsAndTrailingBlank) {
  struct Case {
    std::int16_t value;
    const char* item;
  };
  for (Case c : {Case{8, " 8 "}, Case{39, " 39 "}, Case{0, " 0 "}, Case{-3, "-3 "}, Case{-32768, "-32768 "},
                 Case{32767, " 32767 "}}) {
    EXPECT_EQ(number_item(c.value).text(), c.item);
  }
}

TEST(ConsoleNumberItem, NumberLineAfterTheDigitGroupsLabel) {
  TestRun t;
  print_text(t.run().console, "     GRUPPI DI NUMERI   :   ");
  print_number_line(t.run().console, 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.screen().cells[0]), 31), "     GRUPPI DI NUMERI   :    8 ");
  EXPECT_EQ(t.row_text(1).size(), 30u);  // the trailing blank is the 31st column
  EXPECT_EQ(t.screen().row, 2);
}

TEST(ConsoleScreen, ALineBreakOnTheLastWindowRowScrollsAndKeepsTheKeyLine) {
  TestRun t;
  t.screen().key_line = true;
  clear_screen(t.run().console);
  for (int i = 1; i <= 24; ++i) print_line(t.run().console, "row " + std::to_string(i));
  EXPECT_EQ(t.row_text(1), "row 2");
  EXPECT_EQ(t.row_text(23), "row 24");
  EXPECT_EQ(t.row_text(24), "");
  EXPECT_EQ(t.row_text(25).substr(0, 9), "1       2");
  EXPECT_EQ(t.screen().row, 24);
}

TEST(ConsoleAskLine, ReadsTheAnswerByTheTextRule) {
  TestRun t("  ESAME  \r");
  Answer answer = ask_line_or_end(t.run(), "prompt?  ");
  EXPECT_EQ(answer.text(), "ESAME");
  EXPECT_EQ(t.row_text(1), "prompt?    ESAME");
  EXPECT_EQ(t.screen().row, 2);
  EXPECT_EQ(t.screen().column, 1);
}

TEST(ConsoleAskLine, AnUnreadableAnswerIsAskedAgainAfterTheRetryMessage) {
  TestRun t("a,b\rok\r");
  Answer answer = ask_line_or_end(t.run(), "Q ");
  EXPECT_EQ(answer.text(), "ok");
  EXPECT_EQ(t.row_text(1), "Q a,b");
  EXPECT_EQ(t.row_text(2), "");
  EXPECT_EQ(t.row_text(3), "Ricominciare da capo");
  EXPECT_EQ(t.row_text(4), "Q ok");
}

TEST(ConsoleAskInteger, OverflowShowsItsMessageBeforeTheRetry) {
  TestRun t("32768\r12\r");
  EXPECT_EQ(ask_integer_or_end(t.run(), "N "), 12);
  EXPECT_EQ(t.row_text(1), "N 32768");
  EXPECT_EQ(t.row_text(2), "");
  EXPECT_EQ(t.row_text(3), "Overflow");
  EXPECT_EQ(t.row_text(4), "Ricominciare da capo");
  EXPECT_EQ(t.row_text(5), "N 12");
}

TEST(ConsoleAskInteger, RetryAndTypeMismatchOnARedirectedStream) {
  TestRun t("12abc\n1.5%\r\n7\n", {.redirect_output = true});
  EXPECT_EQ(ask_integer_or_end(t.run(), "N? "), 7);
  EXPECT_EQ(t.stream_bytes(),
            "N? 12abc\r\n\r\nRicominciare da capo\r\n"
            "N? 1.5%\r\n\r\nMancata corrispondenza dei tipi\r\nRicominciare da capo\r\n"
            "N? 7\r\n");
}

TEST(ConsoleAskLine, CrLfAndLfEachEndOneAnswer) {
  TestRun t("one\r\ntwo\nthree\r\r", {.redirect_output = true});
  EXPECT_EQ(ask_line_or_end(t.run(), "").text(), "one");
  EXPECT_EQ(ask_line_or_end(t.run(), "").text(), "two");
  EXPECT_EQ(ask_line_or_end(t.run(), "").text(), "three");
  EXPECT_EQ(ask_line_or_end(t.run(), "").text(), "");
}

TEST(ConsoleAskLine, TheStreamGetsTheAnswerAsEditedAndNoPlacementBreaks) {
  // 08h is Backspace, 1Bh Esc, 1Dh Left, 12h Ins.
  TestRun t(
      "xy\x08z\rabc\x1b"
      "def\x1d\x1d\x12Q\r",
      {.redirect_output = true});
  print_text(t.run().console, std::string(70, '-'));
  EXPECT_EQ(ask_line_or_end(t.run(), "0123456789012345").text(), "xz");
  EXPECT_EQ(ask_line_or_end(t.run(), "> ").text(), "dQef");
  EXPECT_EQ(t.stream_bytes(), std::string(70, '-') + "0123456789012345xz\r\n> dQef\r\n");
}

TEST(ConsoleAskLine, ClearScreenWritesNothingToTheStream) {
  TestRun t("", {.redirect_output = true});
  print_line(t.run().console, "before");
  clear_screen(t.run().console);
  print_line(t.run().console, "after");
  EXPECT_EQ(t.stream_bytes(), "before\r\nafter\r\n");
}

// The input's end is 62; a read that fails (a directory, EIO) is a device
// error, 57. Either way the unfinished answer is not echoed.
TEST(ConsoleAskLine, EndOfInputDuringAnAnswerIsError62AndAFailedReadError57) {
  const struct {
    bool fails;
    int status;
    const char* report;
  } cases[] = {
      {false, 62, "Input oltre la fine del file"},
      {true, 57, "Errore di I/O su periferica"},
  };
  for (const auto& c : cases) {
    TestRun t("unfinished", {.redirect_output = true});
    t.console().input_fails = c.fails;
    try {
      ask_line_or_end(t.run(), "Q ");
      ADD_FAILURE() << "ask_line returned";
    } catch (const ProgramEnded& ended) {
      EXPECT_EQ(ended.status, c.status);
    }
    EXPECT_EQ(t.stream_bytes(), std::string("Q \r\n") + c.report + " nel modulo DORVA    all'indirizzo 0E12:0A48\r\n");
  }
}

TEST(ConsoleAskLine, TheBreakKeyEndsWithInterruzioneAndStatus130) {
  TestRun screen_run("abc\x1d\x1d\x03");
  try {
    ask_line_or_end(screen_run.run(), "Q ");
    FAIL() << "ask_line returned";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 130);
  }
  EXPECT_EQ(screen_run.row_text(1), "Q abc*Interruzione*");

  TestRun stream_run("ab\x03", {.redirect_output = true});
  EXPECT_THROW(ask_line_or_end(stream_run.run(), "Q "), ProgramEnded);
  EXPECT_EQ(stream_run.stream_bytes(), "Q ab*Interruzione*");
}

TEST(ConsoleAskLine, ALongAnswerRunsOnOverTheFollowingRowsAndScrolls) {
  std::string answer(255, 'k');
  TestRun t(answer + "X\r");  // the 256th byte is refused
  for (int i = 0; i < 22; ++i) print_line(t.run().console, "filler");
  Answer read = ask_line_or_end(t.run(), std::string(50, '_'));
  EXPECT_EQ(read.length, 255);
  // 50 + 255 bytes need four rows: the window scrolled so they ended on row 24,
  // and Enter on row 24 scrolled once more.
  EXPECT_EQ(t.row_text(20), std::string(50, '_') + std::string(30, 'k'));
  EXPECT_EQ(t.row_text(21), std::string(80, 'k'));
  EXPECT_EQ(t.row_text(23), std::string(65, 'k'));
  EXPECT_EQ(t.row_text(24), "");
  EXPECT_EQ(t.screen().row, 24);
  EXPECT_EQ(t.screen().pending_beeps, 1);
}

// ---- an answer whose last byte lands in the last column ----

// Rows of filler, so that the next output starts on row `count + 1`.
void print_rows(Run& run, int count) {
  for (int i = 1; i <= count; ++i) print_line(run.console, "row " + std::to_string(i));
}

// An answer typed after a prompt, drawn on the screen key by key as the
// dialogue draws it, so that the screen can be read before Enter.
class TypedAnswer {
 public:
  TypedAnswer(Screen& screen, const std::string& prompt) : screen_(screen) {
    for (char byte : prompt) screen_write_byte(screen_, static_cast<std::uint8_t>(byte));
    editor_start(editor_);
    view_ = answer_view_at_cursor(screen_, true);
    draw_answer(view_, screen_, editor_);
  }
  // Bytes as piped input sends them: 08h Backspace, 0Bh Home, 1Dh Left ...
  void type(const std::string& keys) {
    for (char byte : keys) {
      if (apply_key(editor_, key_of_stream_byte(static_cast<std::uint8_t>(byte))) == EditResult::BEEP) {
        screen_beep(screen_);
      }
      draw_answer(view_, screen_, editor_);
    }
  }

 private:
  Screen& screen_;
  AnswerEditor editor_;
  AnswerView view_;
};

struct Cursor {
  int row, column;
  bool operator==(const Cursor&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cursor& at) {
  return out << "row " << at.row << " column " << at.column;
}

Cursor cursor_of(const Screen& screen) { return {screen.row, screen.column}; }

struct LastColumnCase {
  const char* name;
  int columns;
  int rows_before;  // the prompt starts on the row after these
  int prompt_length;
  int answer_length;  // the answer's last byte (or the prompt's) is in the last column
  int full_row;       // the row that this last byte stands on
};

// At 80 x 25: the menu prompt starts on row 20 and is 50 bytes long; the
// character-set prompt of the learning mode starts on row 24 and is 39 bytes.
const LastColumnCase LAST_COLUMN_CASES[] = {
    {"menu prompt and 30 bytes", 80, 19, 50, 30, 20},
    {"character-set prompt and 41 bytes on the last text row", 80, 23, 39, 41, 24},
    {"100 columns: menu prompt and 50 bytes", 100, 19, 50, 50, 20},
    {"100 columns: character-set prompt and 61 bytes", 100, 23, 39, 61, 24},
    {"40 columns: an answer over two whole rows", 40, 5, 10, 70, 7},
    {"255 bytes filling rows 21 to 24", 80, 20, 65, 255, 24},
    {"an empty answer after a prompt that fills the last text row", 80, 23, 80, 0, 24},
};

std::string answer_of(const LastColumnCase& c) { return std::string(static_cast<std::size_t>(c.answer_length), 'k'); }

std::string prompt_of(const LastColumnCase& c) { return std::string(static_cast<std::size_t>(c.prompt_length), '_'); }

// The full row as it should read: the last row's worth of prompt and answer
// (the prompt starts in column 1, and the two fill whole rows).
std::string full_row_text(const LastColumnCase& c) {
  std::string both = prompt_of(c) + answer_of(c);
  return both.substr(both.size() - static_cast<std::size_t>(c.columns));
}

bool is_full(const LastColumnCase& c) { return c.answer_length == MAX_ANSWER_LENGTH; }

TEST(ConsoleLastColumn, TheCursorStaysOnTheFullRowAndTheNextByteStartsTheNextOne) {
  for (const LastColumnCase& c : LAST_COLUMN_CASES) {
    SCOPED_TRACE(c.name);
    TestRun t("", {.columns = c.columns});
    print_rows(t.run(), c.rows_before);
    TypedAnswer typed(t.screen(), prompt_of(c));
    typed.type(answer_of(c));
    // Past the end of the full row (shown on its last column); nothing scrolled.
    EXPECT_EQ(cursor_of(t.screen()), (Cursor{c.full_row, c.columns + 1}));
    EXPECT_EQ(t.screen().pending_scrolls, 0);
    EXPECT_EQ(t.row_text(c.full_row), full_row_text(c));

    typed.type("n");
    if (is_full(c)) {
      // A 256th byte is refused: a beep, and neither the cursor nor the window moves.
      EXPECT_EQ(t.screen().pending_beeps, 1);
      EXPECT_EQ(cursor_of(t.screen()), (Cursor{c.full_row, c.columns + 1}));
      EXPECT_EQ(t.screen().pending_scrolls, 0);
      continue;
    }
    // The next byte goes to column 1 of the next row; on the last text row
    // the window scrolls for it, and only then.
    int full_row = std::min(c.full_row, 23);
    EXPECT_EQ(t.screen().pending_scrolls, c.full_row == 24 ? 1 : 0);
    EXPECT_EQ(cursor_of(t.screen()), (Cursor{full_row + 1, 2}));
    EXPECT_EQ(t.row_text(full_row), full_row_text(c));
    EXPECT_EQ(t.row_text(full_row + 1), "n");

    // Backspace back to the full row: the cursor past its end again, the row
    // below blank, and no scroll back.
    typed.type("\x08");
    EXPECT_EQ(cursor_of(t.screen()), (Cursor{full_row, c.columns + 1}));
    EXPECT_EQ(t.row_text(full_row), full_row_text(c));
    EXPECT_EQ(t.row_text(full_row + 1), "");
    EXPECT_EQ(t.screen().pending_scrolls, c.full_row == 24 ? 1 : 0);
  }
}

TEST(ConsoleLastColumn, EnterGoesToTheRowRightBelowTheAnswer) {
  for (const LastColumnCase& c : LAST_COLUMN_CASES) {
    SCOPED_TRACE(c.name);
    // Typed straight to Enter, and with a byte typed and taken back first.
    // A full answer refuses the byte, so there is nothing to take back.
    for (const char* detour : {"", is_full(c) ? "n" : "n\x08"}) {
      SCOPED_TRACE(*detour ? "after a byte typed and taken back" : "typed to the end");
      TestRun t(answer_of(c) + detour + "\r", {.columns = c.columns});
      print_rows(t.run(), c.rows_before);
      ask_line_or_end(t.run(), prompt_of(c));
      // On the last text row the window scrolls once: for Enter, or for the
      // byte typed and taken back, after which Enter needs no scroll. A byte
      // refused from a full answer scrolls nothing.
      int full_row = std::min(c.full_row, 23);
      EXPECT_EQ(cursor_of(t.screen()), (Cursor{full_row + 1, 1}));
      EXPECT_EQ(t.screen().pending_scrolls, c.full_row == 24 ? 1 : 0);
      print_text(t.run().console, "next");
      EXPECT_EQ(t.row_text(full_row), full_row_text(c));
      EXPECT_EQ(t.row_text(full_row + 1), "next");
    }
  }
}

TEST(ConsoleLastColumn, TheBreakKeyWritesInterruzioneOnTheNextRow) {
  for (const LastColumnCase& c : LAST_COLUMN_CASES) {
    SCOPED_TRACE(c.name);
    TestRun t(answer_of(c) + "\x03", {.columns = c.columns});
    print_rows(t.run(), c.rows_before);
    EXPECT_THROW(ask_line_or_end(t.run(), prompt_of(c)), ProgramEnded);
    int full_row = std::min(c.full_row, 23);
    EXPECT_EQ(t.row_text(full_row), full_row_text(c));
    EXPECT_EQ(t.row_text(full_row + 1), "*Interruzione*");
  }
}

TEST(ConsoleLastColumn, InsideTheAnswerTheCursorIsOnTheByteAtTheEditPosition) {
  // Menu prompt and 50 bytes: the 31st byte (edit position 30) starts row 21.
  TestRun t;
  print_rows(t.run(), 19);
  TypedAnswer typed(t.screen(), std::string(50, '_'));
  typed.type(std::string(50, 'k'));
  struct Step {
    std::string keys;  // 1Dh Left, 0Bh Home, 0Eh End
    Cursor cursor;
  };
  for (const Step& step : {Step{std::string(20, '\x1d'), {21, 1}}, Step{"\x1d", {20, 80}}, Step{"\x0e", {21, 21}},
                           Step{"\x0b", {20, 51}}}) {
    typed.type(step.keys);
    EXPECT_EQ(cursor_of(t.screen()), step.cursor) << "after " << step.keys.size() << " keys";
  }

  // Character-set prompt and 41 bytes on row 24: on the last byte the cursor
  // is in column 80, at the end past it; a byte inserted at the start (12h
  // Ins) pushes one below the window, which scrolls.
  TestRun last;
  print_rows(last.run(), 23);
  TypedAnswer on_last_row(last.screen(), std::string(39, '_'));
  on_last_row.type(std::string(41, 'k') + "\x1d");
  EXPECT_EQ(cursor_of(last.screen()), (Cursor{24, 80}));
  on_last_row.type("\x0e");
  EXPECT_EQ(cursor_of(last.screen()), (Cursor{24, 81}));
  EXPECT_EQ(last.screen().pending_scrolls, 0);
  on_last_row.type("\x0b\x12x");
  EXPECT_EQ(last.screen().pending_scrolls, 1);
  EXPECT_EQ(cursor_of(last.screen()), (Cursor{23, 41}));
  EXPECT_EQ(last.row_text(24), "k");
  on_last_row.type("\x0e");
  EXPECT_EQ(cursor_of(last.screen()), (Cursor{24, 2}));
}

TEST(ConsoleRaw, ACrLfPairIsOneLineBreakOnTheScreen) {
  TestRun t;
  print_line(t.run().console, "text");
  console_write_raw(t.run().console, "\r\nmessage\r\n");
  EXPECT_EQ(t.row_text(2), "");
  EXPECT_EQ(t.row_text(3), "message");
  EXPECT_EQ(t.screen().row, 4);
}

// Standard output redirected while the keyboard's terminal shows the screen:
// every item, prompt, answer and report on both, each in its own form.
TEST(ConsoleScreenShown, ItemsPromptsAndAnswersGoToTheScreenAndTheStream) {
  TestRun t("a,b\rok\r", {.redirect_output = true});
  t.console().attached.input_is_console = true;
  t.console().attached.screen_shown = true;
  console_start(t.run().console, t.console());
  print_line(t.run().console, "banner");
  EXPECT_EQ(ask_line_or_end(t.run(), "Q ").text(), "ok");
  console_write_raw(t.run().console, "\r\nreport\r\n");
  EXPECT_EQ(t.row_text(1), "banner");
  EXPECT_EQ(t.row_text(2), "Q a,b");
  EXPECT_EQ(t.row_text(4), "Ricominciare da capo");
  EXPECT_EQ(t.row_text(5), "Q ok");
  EXPECT_EQ(t.row_text(7), "report");
  EXPECT_EQ(t.stream_bytes(), "banner\r\nQ a,b\r\n\r\nRicominciare da capo\r\nQ ok\r\n\r\nreport\r\n");
}

// A terminal in line mode on both streams has shown each answer and its
// Enter already: the stream leaves them out, and counts columns from 1.
TEST(ConsoleAnswersEchoed, TheStreamLeavesOutWhatTheTerminalShowed) {
  TestRun t("abc\rde\r", {.redirect_output = true});
  t.console().attached.answers_echoed = true;
  console_start(t.run().console, t.console());
  EXPECT_EQ(ask_line_or_end(t.run(), "Q ").text(), "abc");
  print_text(t.run().console, std::string(80, 'x'));
  EXPECT_EQ(ask_line_or_end(t.run(), "R ").text(), "de");
  EXPECT_EQ(t.stream_bytes(), "Q " + std::string(80, 'x') + "R ");
  // A log file beside the terminal gets them from the host, each answer with
  // its line break.
  EXPECT_EQ(t.console().echoed, "abc\r\nde\r\n");
}

}  // namespace
}  // namespace dorva

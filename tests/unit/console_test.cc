#include "services/console.h"

#include <gtest/gtest.h>

#include <string>

#include "test_run.h"

namespace dorva {
namespace {

const std::string LABEL(28, 'L');

TEST(PlacementRule, AnItemThatDoesNotFitStartsOnTheNextRow) {
  struct Case {
    int item_length;
    int expected_row;
  };
  for (Case c : {Case{52, 1}, Case{53, 2}}) {
    TestRun t;
    print_text(t.run(), LABEL);
    print_text(t.run(), std::string(static_cast<std::size_t>(c.item_length), 'x'));
    EXPECT_EQ(t.screen().row, c.expected_row) << c.item_length;
    EXPECT_EQ(t.row_text(c.expected_row).back(), 'x');
    if (c.item_length == 52) {
      EXPECT_EQ(t.screen().column, 81);
    }
  }
}

TEST(PlacementRule, AnItemInColumnOneIsNeverPrecededByALineBreak) {
  TestRun t;
  print_line(t.run(), std::string(200, 'y'));
  EXPECT_EQ(t.row_text(1), std::string(80, 'y'));
  EXPECT_EQ(t.row_text(3), std::string(40, 'y'));
  EXPECT_EQ(t.screen().row, 4);
}

TEST(PlacementRule, AnEightyByteLineUsesOneRow) {
  TestRun t;
  print_line(t.run(), std::string(80, 'z'));
  print_line(t.run(), "next");
  EXPECT_EQ(t.row_text(1), std::string(80, 'z'));
  EXPECT_EQ(t.row_text(2), "next");
}

TEST(NumberItem, SignDigitsAndTrailingBlank) {
  struct Case {
    std::int16_t value;
    const char* item;
  };
  for (Case c : {Case{8, " 8 "}, Case{39, " 39 "}, Case{0, " 0 "}, Case{-3, "-3 "},
                 Case{-32768, "-32768 "}, Case{32767, " 32767 "}}) {
    EXPECT_EQ(number_item(c.value).text(), c.item);
  }
}

TEST(NumberItem, NumberLineAfterTheDigitGroupsLabel) {
  TestRun t;
  print_text(t.run(), "     GRUPPI DI NUMERI   :   ");
  print_number_line(t.run(), 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.screen().cells[0]), 31),
            "     GRUPPI DI NUMERI   :    8 ");
  EXPECT_EQ(t.row_text(1).size(), 30u);  // the trailing blank is the 31st column
  EXPECT_EQ(t.screen().row, 2);
}

TEST(Screen, ALineBreakOnTheLastWindowRowScrollsAndKeepsTheKeyLine) {
  TestRun t;
  t.screen().key_line = true;
  clear_screen(t.run());
  for (int i = 1; i <= 24; ++i) print_line(t.run(), "row " + std::to_string(i));
  EXPECT_EQ(t.row_text(1), "row 2");
  EXPECT_EQ(t.row_text(23), "row 24");
  EXPECT_EQ(t.row_text(24), "");
  EXPECT_EQ(t.row_text(25).substr(0, 9), "1       2");
  EXPECT_EQ(t.screen().row, 24);
}

TEST(AskLine, ReadsTheAnswerByTheTextRule) {
  TestRun t("  ESAME  \r");
  Answer answer = ask_line(t.run(), "prompt?  ");
  EXPECT_EQ(answer.text(), "ESAME");
  EXPECT_EQ(t.row_text(1), "prompt?    ESAME");
  EXPECT_EQ(t.screen().row, 2);
  EXPECT_EQ(t.screen().column, 1);
}

TEST(AskLine, AnUnreadableAnswerIsAskedAgainAfterTheRetryMessage) {
  TestRun t("a,b\rok\r");
  Answer answer = ask_line(t.run(), "Q ");
  EXPECT_EQ(answer.text(), "ok");
  EXPECT_EQ(t.row_text(1), "Q a,b");
  EXPECT_EQ(t.row_text(2), "");
  EXPECT_EQ(t.row_text(3), "Ricominciare da capo");
  EXPECT_EQ(t.row_text(4), "Q ok");
}

TEST(AskInteger, OverflowShowsItsMessageBeforeTheRetry) {
  TestRun t("32768\r12\r");
  EXPECT_EQ(ask_integer(t.run(), "N "), 12);
  EXPECT_EQ(t.row_text(1), "N 32768");
  EXPECT_EQ(t.row_text(2), "");
  EXPECT_EQ(t.row_text(3), "Overflow");
  EXPECT_EQ(t.row_text(4), "Ricominciare da capo");
  EXPECT_EQ(t.row_text(5), "N 12");
}

TEST(AskInteger, RetryAndTypeMismatchOnARedirectedStream) {
  TestRun t("12abc\n1.5%\r\n7\n", true);
  EXPECT_EQ(ask_integer(t.run(), "N? "), 7);
  EXPECT_EQ(t.stream_bytes(),
            "N? 12abc\r\n\r\nRicominciare da capo\r\n"
            "N? 1.5%\r\n\r\nMancata corrispondenza dei tipi\r\nRicominciare da capo\r\n"
            "N? 7\r\n");
}

TEST(AskLine, CrLfAndLfEachEndOneAnswer) {
  TestRun t("one\r\ntwo\nthree\r\r", true);
  EXPECT_EQ(ask_line(t.run(), "").text(), "one");
  EXPECT_EQ(ask_line(t.run(), "").text(), "two");
  EXPECT_EQ(ask_line(t.run(), "").text(), "three");
  EXPECT_EQ(ask_line(t.run(), "").text(), "");
}

TEST(AskLine, TheStreamGetsTheAnswerAsEditedAndNoPlacementBreaks) {
  // 08h is Backspace, 1Bh Esc, 1Dh Left, 12h Ins.
  TestRun t("xy\x08z\rabc\x1b" "def\x1d\x1d\x12Q\r", true);
  print_text(t.run(), std::string(70, '-'));
  EXPECT_EQ(ask_line(t.run(), "0123456789012345").text(), "xz");
  EXPECT_EQ(ask_line(t.run(), "> ").text(), "dQef");
  EXPECT_EQ(t.stream_bytes(), std::string(70, '-') + "0123456789012345xz\r\n> dQef\r\n");
}

TEST(AskLine, ClearScreenWritesNothingToTheStream) {
  TestRun t("", true);
  print_line(t.run(), "before");
  clear_screen(t.run());
  print_line(t.run(), "after");
  EXPECT_EQ(t.stream_bytes(), "before\r\nafter\r\n");
}

TEST(AskLine, EndOfInputDuringAnAnswerIsError62AndTheAnswerIsNotEchoed) {
  TestRun t("unfinished", true);
  try {
    ask_line(t.run(), "Q ");
    FAIL() << "ask_line returned";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 62);
  }
  EXPECT_EQ(t.stream_bytes(), "Q \r\nInput oltre la fine del file nel modulo DORVA    all'indirizzo 0E12:0A48\r\n");
}

TEST(AskLine, TheBreakKeyEndsWithInterruzioneAndStatus130) {
  TestRun screen_run("abc\x1d\x1d\x03");
  try {
    ask_line(screen_run.run(), "Q ");
    FAIL() << "ask_line returned";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 130);
  }
  EXPECT_EQ(screen_run.row_text(1), "Q abc*Interruzione*");

  TestRun stream_run("ab\x03", true);
  EXPECT_THROW(ask_line(stream_run.run(), "Q "), ProgramEnded);
  EXPECT_EQ(stream_run.stream_bytes(), "Q ab*Interruzione*");
}

TEST(AskLine, ALongAnswerRunsOnOverTheFollowingRowsAndScrolls) {
  std::string answer(255, 'k');
  TestRun t(answer + "X\r");  // the 256th byte is refused
  for (int i = 0; i < 22; ++i) print_line(t.run(), "filler");
  Answer read = ask_line(t.run(), std::string(50, '_'));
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

TEST(ConsoleRaw, ACrLfPairIsOneLineBreakOnTheScreen) {
  TestRun t;
  print_line(t.run(), "text");
  console_write_raw(t.run(), "\r\nmessage\r\n");
  EXPECT_EQ(t.row_text(2), "");
  EXPECT_EQ(t.row_text(3), "message");
  EXPECT_EQ(t.screen().row, 4);
}

}  // namespace
}  // namespace dorva

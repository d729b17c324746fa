/*
 * Draws the opening screen, reads a one-line choice and starts the matching mode. Control runs one
 * way: the mode asks its own questions, writes its file and returns a PracticeSummary, which goes
 * straight to end_with_summary, and that call ends the program. The screen texts are rows of code
 * page 437 bytes, one byte a column, so their lengths are the layout.
 */
#include "dialogue/start_up.h"

#include "dialogue/summary.h"
#include "generation/exam_mode.h"
#include "generation/learning_mode.h"
#include "generation/random_mode.h"
#include "services/console.h"
#include "services/run.h"
#include "services/run_steps.h"

namespace dorva {
namespace {

// Code page 437 box drawing: \xC9 ╔ \xBB ╗ \xC8 ╚ \xBC ╝ \xCD ═ \xBA ║,
// and in the logo \xB8 ╕ \xBE ╛ \xB3 │ \xCC ╠ \xCB ╦ \xB9 ╣ \xD0 ╨.
constexpr char DOUBLE_HORIZONTAL = '\xCD';
// Rows 2 to 6 are typed to this width too: the left side, 61 bytes, the right side and one byte of
// a second frame set a column further right, 64 in all. A new width means spacing them again.
constexpr int FRAME_INSIDE = 61;

// The logo draws DORVA in letters three rows high, in the 24 columns 3 to 26.
constexpr Text BANNER_ROW_2 =
    "\xBA \xC9\xCD\xCD\xB8 \xC9\xCD\xCD\xBB \xC9\xCD\xCD\xBB \xBA  \xBA \xC9\xCD\xCD\xBB"
    "   *** * *** *    * *** ***         \xBA\xBB";
constexpr Text BANNER_ROW_3 =
    "\xBA \xBA  \xB3 \xBA  \xBA \xCC\xCD\xCB\xBC \xC8\xBB\xC9\xBC \xCC\xCD\xCD\xB9"
    "                                    \xBA\xBA";
constexpr Text BANNER_ROW_4 =
    "\xBA \xC8\xCD\xCD\xBE \xC8\xCD\xCD\xBC \xD0 \xC8\xCD  \xC8\xBC  \xD0  \xD0"
    "   ESERCITAZIONI DI RICEZIONE CW    \xBA\xBA";
constexpr Text BANNER_ROW_5 = "\xBA                                                             \xBA\xBA";
constexpr Text BANNER_ROW_6 = "\xBA V E L M A R D I __C__W__   VER. 3.0 _ 22/10/1994 ****       \xBA\xBA";
constexpr Text BANNER_ROW_8 = " \xBA SPECIALE EDIZIONE PER APPRENDIMENTO  PRO SEZ. KAV TORVALENA \xBA";

// The 48 is typed text and has to follow TOTAL_GROUPS by hand.
constexpr Text TOTAL_GROUPS_LINE = " Gruppi Totali : 48  ";
constexpr Text UNDERSCORE_RULE = " _______________________________________________";
constexpr Text MENU_HEADING = "  SCELTA OPZIONI :";
constexpr Text MENU_EXAM = "                   esame FINALE         [F]";
constexpr Text MENU_LEARNING = "                         APPRENDIMENTO  [A]";
constexpr Text MENU_RANDOM = "                         GRUPPI RANDOM  [R]";
constexpr Text MENU_PROMPT = " _____________________________________________ ?  ";

// A row made of `left`, the 61 double lines of the frame's inside, and `right`.
FixedText<64> frame_edge(Text left, Text right) {
  // The capacity fits the longest edges exactly: 1 + 61 + 2 bytes, or 2 + 61 + 1.
  FixedText<64> row;
  for (char byte : left) row.append(byte);
  for (int i = 0; i < FRAME_INSIDE; ++i) row.append(DOUBLE_HORIZONTAL);
  for (char byte : right) row.append(byte);
  return row;
}

}  // namespace

void show_banner(Console& console) {
  print_line(console, "");
  print_line(console, "");
  print_line(console, frame_edge("\xC9", "\xBB").text());
  print_line(console, BANNER_ROW_2);
  print_line(console, BANNER_ROW_3);
  print_line(console, BANNER_ROW_4);
  print_line(console, BANNER_ROW_5);
  print_line(console, BANNER_ROW_6);
  print_line(console, frame_edge("\xC8", "\xBC\xBA").text());
  print_line(console, BANNER_ROW_8);
  print_line(console, frame_edge(" \xC8", "\xBC").text());
  print_line(console, "");
  print_line(console, TOTAL_GROUPS_LINE);
}

void run_program(Run& run) {
  clear_screen(run.console);
  show_banner(run.console);
  print_line(run.console, UNDERSCORE_RULE);
  print_line(run.console, "");
  print_line(run.console, MENU_HEADING);
  print_line(run.console, MENU_EXAM);
  print_line(run.console, MENU_LEARNING);
  print_line(run.console, MENU_RANDOM);
  Answer answer = ask_line_or_end(run, MENU_PROMPT);
  Text choice = answer.text();
  // The argument is evaluated first, so the mode has closed its file before the summary clears the
  // screen. No else is needed, because end_with_summary does not return.
  if (choice == "A" || choice == "a") end_with_summary(run, run_learning_mode(run));
  if (choice == "R" || choice == "r") end_with_summary(run, run_random_mode(run));
  // F is not tested: it reaches the exam like an empty line or any other answer.
  end_with_summary(run, run_exam_mode(run));
}

}  // namespace dorva

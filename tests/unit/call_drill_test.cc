/*
 * Checks the sums behind a call-copying drill: the speed of the next call, the errors in a copy,
 * the points and the running totals. The totals come last because they combine the comparison and
 * the points, call by call, in one DrillTotals that drill_start sets up first.
 */
#include "marking/call_drill.h"

#include <gtest/gtest.h>

namespace dorva {
namespace {

TEST(CallDrillSpeed, RisesAfterARightCopyFallsAfterAWrongOneWithinTheSpeeds) {
  struct Case {
    unsigned wpm;
    bool right;
    unsigned next;
  };
  // A step is 2 either way, held within 5 to 60: 59 goes to 60, 6 to 5. From 1 the unsigned
  // subtraction 1 - 2 would wrap to a huge speed, so the lower bound has to hold before it.
  const Case cases[] = {{20, true, 22}, {20, false, 18}, {59, true, 60}, {60, true, 60},
                        {6, false, 5},  {5, false, 5},   {5, true, 7},   {1, false, 5}};
  for (const Case& c : cases) EXPECT_EQ(c.next, next_drill_wpm(c.wpm, c.right)) << c.wpm << " " << c.right;
}

TEST(CallDrillErrors, ACopyIsComparedCharacterByCharacter) {
  struct Case {
    const char* sent;
    const char* copied;
    int wrong, missed, extra;
  };
  // W1AAW for W1AW is one extra character; comparing position by position would give a wrong one
  // as well.
  const Case cases[] = {
      {"IK2ABC", "ik2abc", 0, 0, 0},        {"IK2ABC", " IK2 ABC ", 0, 0, 0},
      {"IK2ABC", "IK2ABD", 1, 0, 0},        {"IK2ABC/P", "IK2ABC", 0, 2, 0},
      {"DL1AB", "DL1ABC", 0, 0, 1},         {"HB9XYZ", "", 0, 6, 0},
      {"F5AB", "F5ABXYZQ", 0, 0, 4},        {"W1AW", "W1AAW", 0, 0, 1},
      {"IK2ABC", "IK2AB\xC3\xA8", 1, 0, 0},  // è, two bytes, is one character       {"IK2ABC", "K2ABC", 0, 1, 0},
  };
  for (const Case& c : cases) {
    CallErrors errors = compare_call(c.sent, c.copied);
    EXPECT_EQ(c.wrong, errors.wrong) << c.sent << " / " << c.copied;
    EXPECT_EQ(c.missed, errors.missed) << c.sent << " / " << c.copied;
    EXPECT_EQ(c.extra, errors.extra) << c.sent << " / " << c.copied;
  }
}

TEST(CallDrillScore, SpeedTimesTheCharactersLessTwiceTheErrors) {
  EXPECT_EQ(120, call_points(20, 6, 0));
  // One error costs two characters: 20 * (6 - 2) = 80.
  EXPECT_EQ(80, call_points(20, 6, 1));
  EXPECT_EQ(0, call_points(20, 6, 3));
  EXPECT_EQ(0, call_points(20, 6, 6));  // never below nothing
  EXPECT_EQ(300, call_points(30, 10, 0));
}

TEST(CallDrillScore, TheTotalsAddEachCallAtItsOwnSpeed) {
  DrillTotals totals;
  drill_start(totals);
  add_drill_call(totals, 20, "IK2ABC", "IK2ABC");  // 120
  add_drill_call(totals, 22, "DL1AB", "DL1AX");    // 22 * 3 = 66
  add_drill_call(totals, 20, "F5AB", "");          // 0
  // The empty copy still counts as a call, and its four sent characters enter both characters (6 +
  // 5 + 4) and missed.
  EXPECT_EQ(3, totals.calls);
  EXPECT_EQ(1, totals.right);
  EXPECT_EQ(15, totals.characters);
  EXPECT_EQ(1, totals.wrong);
  EXPECT_EQ(4, totals.missed);
  EXPECT_EQ(0, totals.extra);
  EXPECT_EQ(186, totals.score);
  EXPECT_EQ(20U, totals.last_wpm);
  EXPECT_EQ(22U, totals.top_wpm);
}

}  // namespace
}  // namespace dorva

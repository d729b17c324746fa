/*
 * Checks the decision taken after a lesson: add the next character, stay, or practise a weak one.
 * decide_gate weighs the whole lesson, the newest character and the older ones separately, each as
 * an Evidence of sendings and errors, against limits held in GateRules. recent_evidence is tested
 * apart: it draws such an Evidence from the lessons kept in a SignRecord, newest first.
 */
#include "marking/course_gate.h"

#include <gtest/gtest.h>

namespace dorva {
namespace {

// Each rule at its edge, one at a time, with the defaults.
TEST(CourseGate, EachCharacterHasItsOwnSay) {
  // weakest is an index into other, or -1 when no old character is slipping. The weaker one is
  // chosen by rate, not by number of errors: 6 of 20 is 30 % and beats 7 of 30, about 23 %.
  struct Case {
    const char* what;
    Evidence lesson;
    Evidence newest;
    Evidence other[2];
    GateDecision decision;
    int weakest;
  };
  // The limits themselves still pass: 15 errors in 150 is 10 % and adds the next character, 16
  // does not. A slipping old character is decided first, so it wins over a failed lesson too.
  const Case cases[] = {
      {"all well", {150, 15}, {50, 5}, {{30, 6}, {30, 0}}, GateDecision::ADD_NEXT, -1},
      {"lesson just over 10 %", {150, 16}, {50, 0}, {{30, 0}, {30, 0}}, GateDecision::STAY, -1},
      {"lesson well, the newest missed", {150, 12}, {50, 12}, {{30, 0}, {30, 0}}, GateDecision::STAY, -1},
      {"the newest at 90 % exactly", {150, 1}, {10, 1}, {{30, 0}, {30, 0}}, GateDecision::ADD_NEXT, -1},
      {"the newest right every time, 9 sendings", {150, 0}, {9, 0}, {{30, 0}, {30, 0}}, GateDecision::STAY, -1},
      {"an old one at 20 % exactly", {150, 12}, {50, 0}, {{30, 6}, {30, 0}}, GateDecision::ADD_NEXT, -1},
      {"an old one above 20 %", {150, 7}, {50, 0}, {{30, 7}, {30, 0}}, GateDecision::PRACTISE_WEAK, 0},
      {"the weaker of two slipping", {150, 14}, {50, 0}, {{30, 7}, {20, 6}}, GateDecision::PRACTISE_WEAK, 1},
      {"slipping, but heard too little", {150, 3}, {50, 0}, {{9, 3}, {30, 0}}, GateDecision::ADD_NEXT, -1},
      {"slipping holds even a failed lesson", {150, 40}, {50, 20}, {{30, 10}, {30, 0}}, GateDecision::PRACTISE_WEAK, 0},
      {"nothing sent", {0, 0}, {0, 0}, {{0, 0}, {0, 0}}, GateDecision::STAY, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GateResult result = decide_gate(GateInput{c.lesson, c.newest, c.other, 2}, GateRules{});
    EXPECT_EQ(result.decision, c.decision);
    EXPECT_EQ(result.weakest, c.weakest);
  }
}

TEST(CourseGate, TheRulesNumbersAreTheCallers) {
  GateRules rules;
  rules.newest_sendings = 20;
  rules.newest_right_percent = 80;
  // An old character never sent has no error rate and holds nothing back.
  Evidence none[1] = {{0, 0}};
  // 15 sendings without an error are still short of the 20 asked for. Of 20 sendings, 4 errors
  // leave exactly 80 % right and pass, while 5 leave 75 % and do not.
  EXPECT_EQ(decide_gate(GateInput{{150, 10}, {15, 0}, none, 1}, rules).decision, GateDecision::STAY);
  EXPECT_EQ(decide_gate(GateInput{{150, 10}, {20, 4}, none, 1}, rules).decision, GateDecision::ADD_NEXT);
  EXPECT_EQ(decide_gate(GateInput{{150, 10}, {20, 5}, none, 1}, rules).decision, GateDecision::STAY);
  rules.lesson_errors_percent = 5;
  // 10 errors in 150 are 6.7 %, over the new limit of 5 %, though the newest character is
  // faultless.
  EXPECT_EQ(decide_gate(GateInput{{150, 10}, {20, 0}, none, 1}, rules).decision, GateDecision::STAY);
}

TEST(CourseGate, RecentEvidenceTakesTheLastSendings) {
  SignRecord record{};
  record.sign = U'K';
  EXPECT_EQ(recent_evidence(record, 30).sent, 0);
  add_lesson(record, Evidence{40, 40});  // long ago: all wrong
  add_lesson(record, Evidence{10, 0});
  add_lesson(record, Evidence{15, 1});
  // Counted back from the newest lesson: 15 and 10 sendings leave 5 to take from the lesson of 40.
  Evidence recent = recent_evidence(record, 30);
  EXPECT_EQ(recent.sent, 30);
  EXPECT_EQ(recent.errors, 1 + 5);  // 5 of the oldest lesson's 40, its share
  recent = recent_evidence(record, 25);
  EXPECT_EQ(recent.sent, 25);
  EXPECT_EQ(recent.errors, 1);
  // A share's part of an error counts as one.
  SignRecord few{};
  add_lesson(few, Evidence{10, 1});
  // 3 of the 10 sendings carry 0.3 of an error, which is rounded up.
  EXPECT_EQ(recent_evidence(few, 3).errors, 1);

  // Beyond the lessons kept, the oldest go.
  for (int i = 0; i < KEPT_LESSONS; ++i) add_lesson(record, Evidence{1, 0});
  // Asking for more than is kept gives what there is.
  recent = recent_evidence(record, 1000);
  EXPECT_EQ(recent.sent, KEPT_LESSONS);
  EXPECT_EQ(recent.errors, 0);
  EXPECT_EQ(record.count, KEPT_LESSONS);
}

}  // namespace
}  // namespace dorva

/*
 * Keeps a short ring of lessons for a character, sums its latest sendings, and decides from such
 * sums whether a course moves on. Lessons go in through add_lesson, recent_evidence cuts them to a
 * window, and decide_gate compares shares of errors by whole-number products, with no rounding.
 */
#include "marking/course_gate.h"

namespace dorva {

namespace {

// errors / sent > percent / 100, in whole numbers.
bool above_share(Evidence evidence, int percent) {
  // A share exactly at the limit is not above it: 3 errors of 30 at 10 % gives 300 > 300, false.
  return static_cast<long long>(evidence.errors) * 100 > static_cast<long long>(percent) * evidence.sent;
}

}  // namespace

void add_lesson(SignRecord& record, Evidence lesson) {
  if (record.count < KEPT_LESSONS) {
    record.lesson[(record.first + record.count) % KEPT_LESSONS] = lesson;
    ++record.count;
    return;
  }
  // The ring is full, so the oldest lesson is overwritten and `first` moves to the next oldest.
  record.lesson[record.first] = lesson;
  record.first = (record.first + 1) % KEPT_LESSONS;
}

Evidence recent_evidence(const SignRecord& record, int window) {
  Evidence total{0, 0};
  for (int i = record.count - 1; i >= 0 && total.sent < window; --i) {
    Evidence lesson = record.lesson[(record.first + i) % KEPT_LESSONS];
    int wanted = window - total.sent;
    if (lesson.sent <= wanted) {
      total.sent += lesson.sent;
      total.errors += lesson.errors;
    } else {
      // With 5 sendings wanted from a lesson of 12 with 3 errors, (15 + 11) / 12 counts 2 errors.
      total.sent += wanted;
      total.errors +=
          static_cast<int>((static_cast<long long>(lesson.errors) * wanted + lesson.sent - 1) / lesson.sent);
    }
  }
  return total;
}

GateResult decide_gate(const GateInput& input, const GateRules& rules) {
  GateResult result{GateDecision::STAY, -1};
  // The weakest first: a slipping character holds back anything new.
  long long weakest_errors = 0;
  long long weakest_sent = 1;
  for (int i = 0; i < input.other_count; ++i) {
    Evidence other = input.others[i];
    if (other.sent < rules.weak_sendings || !above_share(other, rules.weak_errors_percent)) continue;
    // other.errors / other.sent > weakest_errors / weakest_sent
    if (result.weakest < 0 ||
        static_cast<long long>(other.errors) * weakest_sent > weakest_errors * static_cast<long long>(other.sent)) {
      result.weakest = i;
      weakest_errors = other.errors;
      weakest_sent = other.sent;
    }
  }
  if (result.weakest >= 0) {
    result.decision = GateDecision::PRACTISE_WEAK;
    return result;
  }
  // An empty lesson has no share above the limit, so it must be refused by its count.
  bool lesson_passed = input.lesson.sent > 0 && !above_share(input.lesson, rules.lesson_errors_percent);
  bool newest_passed =
      input.newest.sent >= rules.newest_sendings && !above_share(input.newest, 100 - rules.newest_right_percent);
  if (lesson_passed && newest_passed) result.decision = GateDecision::ADD_NEXT;
  return result;
}

}  // namespace dorva

// Whether a course's next character comes: decided by each character's own
// evidence, not by one percentage over the lesson, so that a learner never
// passes on the old characters while missing the new one.
#pragma once

namespace dorva {

struct GateRules {
  int lesson_errors_percent = 10;  // at most this share of the lesson's characters wrong
  int newest_right_percent = 90;   // the newest copied right at least this share of its sendings
  int newest_sendings = 10;        // ... over at least this many
  int weak_errors_percent = 20;    // a character wrong more than this share of its recent sendings
  int weak_window = 30;            // ... its last this many sendings ...
  int weak_sendings = 10;          // ... judged once it has at least this many
};

// A character's evidence over some sendings.
struct Evidence {
  int sent;
  int errors;
};

// One character's last lessons, newest last: what each lesson sent of it.
inline constexpr int KEPT_LESSONS = 32;

struct SignRecord {
  char32_t sign;
  Evidence lesson[KEPT_LESSONS];  // a ring from `first`
  int first;
  int count;
};

void add_lesson(SignRecord& record, Evidence lesson);

// The evidence of the last `window` sendings, lessons taken newest first;
// of the oldest lesson taken, its share of errors for the sendings still
// wanted (rounded up, so that a wrong one is never lost to the cut).
Evidence recent_evidence(const SignRecord& record, int window);

enum class GateDecision {
  ADD_NEXT,      // every rule passed
  STAY,          // the lesson or the newest character is not there yet
  PRACTISE_WEAK  // a character learned before is slipping: it comes first
};

struct GateInput {
  Evidence lesson;         // every character of the lesson
  Evidence newest;         // the newest character's recent evidence
  const Evidence* others;  // each other learned character's recent evidence
  int other_count;
};

struct GateResult {
  GateDecision decision;
  int weakest;  // PRACTISE_WEAK: the index into `others` with the highest share of errors
};

GateResult decide_gate(const GateInput& input, const GateRules& rules);

}  // namespace dorva

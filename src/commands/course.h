// dorva course [OPTION]...
// gives the next lesson of a course that takes a learner from the first two
// characters to the whole order: groups of five drawn from the characters
// learned so far, sent and typed on the copy screen as `dorva copy` takes a
// copy, marked as `dorva check` marks it; each character's own evidence
// decides whether the next one comes. Once every character is learned the
// effective speed rises a word per minute with each lesson passed, up to the
// speed of the characters; then an exam copy ends the course. The course's
// state is one line per lesson beside the history, and each lesson's text is
// kept beside it. Status 0 the next character comes (the speed rises, the
// exam is passed), 1 not yet, 2 trouble, 3 no lesson due, 130 the break key
// (nothing recorded).
#pragma once

namespace dorva {

// `argv[0]` is "course".
int course_command(int argc, const char* const* argv);

}  // namespace dorva

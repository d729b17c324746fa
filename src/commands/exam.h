// dorva exam [--seed N] [--wpm N] [--tone HZ] [--volume DB] [--json]
//            [--sheet OUT] [--no-history] NAME
// holds a mock receiving test by the rule NAME: makes the test's text, sends
// it at the rule's speed without showing it, takes the copy as `dorva copy`
// does, and marks it by the rule. The statuses are copy's.
#pragma once

namespace dorva {

// `argv[0]` is "exam".
int exam_command(int argc, const char* const* argv);

}  // namespace dorva

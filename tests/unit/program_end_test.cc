#include "services/program_end.h"

#include <gtest/gtest.h>

#include "services/console.h"
#include "test_run.h"

namespace dorva {
namespace {

int status_of_normal_end(TestRun& t) {
  try {
    end_program(t.run());
  } catch (const ProgramEnded& ended) {
    return ended.status;
  }
  return -1;
}

// The summary is the last output and is still in the stream buffer when the
// run ends: a standard output that refuses it makes the status 57, as one
// that refused the dialogue before it does.
TEST(ProgramEnd, TheStatusSaysWhetherTheWholeOutputWasWritten) {
  struct Case {
    const char* name;
    bool dialogue_refused;
    bool summary_refused;
    int status;
  };
  const Case cases[] = {
      {"everything written", false, false, 0},
      {"the dialogue refused", true, true, ERROR_DEVICE_IO},
      {"only the summary refused", false, true, ERROR_DEVICE_IO},
  };
  for (const Case& c : cases) {
    TestRun t("", true);
    t.console().output_fails = c.dialogue_refused;
    print_line(t.run(), "the dialogue");
    console_flush(t.run().console);
    t.console().output_fails = c.summary_refused;
    print_line(t.run(), "the summary");
    EXPECT_EQ(status_of_normal_end(t), c.status) << c.name;
    EXPECT_EQ(t.console().restores, 1) << c.name;
  }
}

}  // namespace
}  // namespace dorva

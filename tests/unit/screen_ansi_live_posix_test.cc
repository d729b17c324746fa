#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "live_run.h"
#include "platform/screen/screen.h"
#include "platform/screen/screen_ansi.h"

namespace dorva {
namespace {

// The live run is sound: every update it wrote arrived as one message, and
// it reached every screen the measurements copy.
TEST(ScreenAnsiLive, TheRunWritesEachUpdateInOneWrite) {
  const Capture& run = captured();
  ASSERT_TRUE(run.ok) << run.failure;
  EXPECT_EQ(run.writes_total, run.messages_total);
}

// build_update, given the screen the run showed and a view of what its
// terminal showed before, builds the very bytes the run sent: what the
// benchmarks time on copies is what the program writes.
TEST(ScreenAnsiLive, AnUpdateBuiltFromTheShownScreensIsTheOneTheRunSent) {
  const Capture& run = captured();
  ASSERT_TRUE(run.ok) << run.failure;

  std::unique_ptr<Screen> startup(fresh_copy(run.startup));
  auto fresh = std::make_unique<TerminalView>();
  view_init(*fresh, -1, LIVE_RUN_COLUMNS, LIVE_RUN_ROWS);
  EXPECT_EQ(update_of(*fresh, *startup), run.startup_update) << "the start-up screen";

  struct Step {
    const char* what;
    const Screen& before;
    const Screen& after;
    const std::string& sent;
  };
  const Step steps[] = {
      {"a key typed at the end of an answer", run.typed_ab, run.typed_abc, run.key_update},
      {"a key inserted at the start of a 254-byte answer", run.long_254_at_0, run.long_255, run.insert_update},
  };
  for (const Step& step : steps) {
    std::unique_ptr<TerminalView> view(view_showing(step.before));
    auto after = std::make_unique<Screen>(step.after);
    EXPECT_EQ(update_of(*view, *after), step.sent) << step.what;
  }
}

}  // namespace
}  // namespace dorva

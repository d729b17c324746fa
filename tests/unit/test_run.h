// A Run for tests: the console on an 80 x 25 screen held in memory, answers
// read from a byte string, and an end that throws instead of exiting.
#pragma once

#include <memory>
#include <string>

#include "memory_console.h"
#include "platform/process/clock.h"
#include "services/console.h"
#include "services/run.h"

namespace dorva {

struct ProgramEnded {
  int status;
};

[[noreturn]] inline void throw_on_finish(Run&, int status) { throw ProgramEnded{status}; }

struct FixedTestClock final : Clock {
  TimeOfDay time{12, 0, 0, 0};
  TimeOfDay time_of_day() const override { return time; }
};

// How a TestRun's console is attached: TestRun t("answer\r", {.redirect_output = true}).
struct TestRunSetup {
  bool redirect_output = false;  // printed output goes to a stream (readable with stream_bytes())
  int columns = 80;
  int rows = 25;
};

class TestRun {
 public:
  // `input` is what standard input delivers, byte by byte, as piped input.
  explicit TestRun(const std::string& input = "", TestRunSetup setup = {})
      : run_(new Run),
        console_(input, {.screen_output = !setup.redirect_output, .columns = setup.columns, .rows = setup.rows}) {
    console_start(run_->console, console_);
    run_->clock = &clock_;
    run_->channels = &channels_;
    run_->finish = throw_on_finish;
  }

  Run& run() { return *run_; }
  Screen& screen() { return run_->console.screen; }
  FixedTestClock& clock() { return clock_; }

  // Row `row` (1-based) of the screen as bytes, trailing blanks removed.
  std::string row_text(int row) const {
    const Screen& screen = run_->console.screen;
    std::string text(reinterpret_cast<const char*>(screen.cells[row - 1]), screen.columns);
    return text.erase(text.find_last_not_of(' ') + 1);
  }

  std::string stream_bytes() {
    console_flush(run_->console);
    return console_.output;
  }

  MemoryConsole& console() { return console_; }

 private:
  std::unique_ptr<Run> run_;
  ChannelTable channels_;
  MemoryConsole console_;
  FixedTestClock clock_;
};

}  // namespace dorva

// A Run for tests: the console on an 80 x 25 screen that shows nothing,
// answers read from a byte string, and an end that throws instead of exiting.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/clock.h"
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

class TestRun {
 public:
  // `input` is what standard input delivers, byte by byte; `redirect_output`
  // sends printed output to a stream (readable with stream_bytes()).
  explicit TestRun(const std::string& input = "", bool redirect_output = false, int columns = 80,
                   int rows = 25)
      : run_(new Run) {
    Console& console = run_->console;
    console.terminal = TerminalSession{};
    console.terminal.screen_fd = -1;
    console.terminal.columns = columns;
    console.terminal.rows = rows;
    screen_init(console.screen, columns, rows);
    view_init(console.view, -1, columns, rows);
    input_fd_ = memfd_create("input", 0);
    if (!input.empty()) (void)!write(input_fd_, input.data(), input.size());
    lseek(input_fd_, 0, SEEK_SET);
    keyboard_init(console.keyboard, input_fd_, false);
    console.stream = OutputStream{};
    console.stream.fd = -1;
    console.stream.column = 1;
    if (redirect_output) {
      output_fd_ = memfd_create("output", 0);
      console.stream.fd = output_fd_;
    }
    editor_start(console.editor);
    run_->clock = &clock_;
    run_->channels = &channels_;
    run_->finish = throw_on_finish;
  }
  ~TestRun() {
    close(input_fd_);
    if (output_fd_ >= 0) close(output_fd_);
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
    std::string bytes;
    char chunk[4096];
    for (off_t at = 0;;) {
      ssize_t count = pread(output_fd_, chunk, sizeof chunk, at);
      if (count <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(count));
      at += count;
    }
    return bytes;
  }

 private:
  std::unique_ptr<Run> run_;
  ChannelTable channels_;
  FixedTestClock clock_;
  int input_fd_ = -1;
  int output_fd_ = -1;
};

}  // namespace dorva

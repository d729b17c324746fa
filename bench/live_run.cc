/*
 * Plays a fixed script of keys against the dialogue and keeps what came back, then rebuilds views
 * and screens from it for the benchmarks. The run lives on its own thread, while the caller types
 * into a pipe and takes updates from a socket. The two sides go in lockstep: one step of keys,
 * then one message, then a copy of the screen. Totals are taken after the input has ended and the
 * thread is joined.
 */
#include "live_run.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "allocation_counter.h"
#include "dialogue/start_up.h"
#include "platform/files/host_files_posix.h"
#include "platform/process/clock.h"
#include "platform/terminal/console_posix.h"
#include "services/console.h"
#include "services/run.h"

namespace dorva {
namespace {

constexpr int COLUMNS = LIVE_RUN_COLUMNS;
constexpr int ROWS = LIVE_RUN_ROWS;

struct RunEnded {
  int status;
};

// Serves as the run's finish hook: throwing unwinds run_program back to the catch in start(), so
// the status gets out and the process lives on to measure.
[[noreturn]] void end_by_throwing(Run&, int status) {
  count_allocations(false);  // the exception object itself is allocated
  throw RunEnded{status};
}

class LiveRun {
 public:
  LiveRun() : run_(new Run), files_(".") {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0 || socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sockets_) != 0) std::abort();
    input_read_ = pipe_fds[0];
    input_write_ = pipe_fds[1];
    // Keys from a pipe, read as piped bytes; the screen shown on a socket, so
    // that each write(2) of an update arrives as one message.
    TerminalSession session{};
    session.input_fd = input_read_;
    session.output_fd = -1;
    session.input_is_terminal = false;
    session.output_is_terminal = true;
    session.screen_fd = sockets_[0];
    session.columns = COLUMNS;
    session.rows = ROWS;
    host_ = new PosixConsole(session);
    console_start(run_->console, *host_);
    run_->clock = &system_clock();
    run_->files = &files_;
    run_->channels = &channels_;
    run_->finish = end_by_throwing;
  }
  // Closing the pipe's write end comes first, since a run still waiting for a key ends only when
  // its input does, and join would otherwise wait forever. The run and its console are deleted
  // once no thread uses them.
  ~LiveRun() {
    if (input_write_ >= 0) close(input_write_);
    if (thread_.joinable()) thread_.join();
    close(input_read_);
    close(sockets_[0]);
    close(sockets_[1]);
    delete run_;
    delete host_;
  }

  void start() {
    thread_ = std::thread([this] {
      count_allocations(true);
      try {
        run_program(*run_);
      } catch (const RunEnded& ended) {
        status_ = ended.status;
      }
      count_allocations(false);
    });
  }

  // The next update the run writes; false after `timeout_ms` without one.
  bool next(Message& message, int timeout_ms = 5000) {
    pollfd watched{sockets_[1], POLLIN, 0};
    // A timeout gives 0 and an error -1; both count as no update.
    if (poll(&watched, 1, timeout_ms) != 1) return false;
    static char buffer[PRESENT_BUFFER_SIZE];
    ssize_t count = recv(sockets_[1], buffer, sizeof buffer, 0);
    if (count <= 0) return false;
    message.bytes.assign(buffer, static_cast<std::size_t>(count));
    // The total so far is the run thread's alone, because no other thread here turns counting on.
    message.allocations_before = allocations_counted();
    ++messages_;
    return true;
  }

  // The keys go in as one write. A step then reads a single message, so keys that gave two updates
  // would leave every later step one message behind.
  void type(const std::string& keys) {
    if (write(input_write_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
  }

  // Input ends: the run reports it and ends; the updates still waiting are read.
  void end_input() {
    close(input_write_);
    // Marks the end as closed, so the destructor does not close it again.
    input_write_ = -1;
    thread_.join();
    Message message;
    while (next(message, 0)) {
    }
  }

  // The run's own screen, not a copy: it changes with the next key, so capture_live_run copies it
  // between steps.
  const Screen& screen() const { return run_->console.screen; }
  std::uint64_t view_writes() const { return host_->view().writes; }
  std::uint64_t messages() const { return messages_; }
  int status() const { return status_; }

 private:
  Run* run_;
  PosixConsole* host_ = nullptr;
  PosixHostFiles files_;
  ChannelTable channels_;
  int input_read_ = -1, input_write_ = -1;
  int sockets_[2] = {-1, -1};
  std::thread thread_;
  std::uint64_t messages_ = 0;
  int status_ = -1;
};

// On an early return `ok` stays false and `failure` names the step; the fields not yet reached
// keep their defaults, and the LiveRun destructor ends the run.
Capture* capture_live_run() {
  auto* capture = new Capture;
  Capture& c = *capture;
  LiveRun live;
  Message message;
  auto step = [&](const std::string& keys, const char* what) {
    live.type(keys);
    if (!live.next(message)) {
      c.failure = std::string("no update after ") + what;
      return false;
    }
    return true;
  };
  live.start();
  if (!live.next(message)) {
    c.failure = "no start-up screen";
    return capture;
  }
  c.allocations_startup = message.allocations_before;
  c.startup_update = message.bytes;
  c.startup_writes = static_cast<int>(live.messages());
  c.startup = live.screen();

  if (!step("ab", "ab")) return capture;
  c.typed_ab = live.screen();
  if (!step("c", "c")) return capture;
  c.key_update = message.bytes;
  c.typed_abc = live.screen();

  // A 254-byte answer, then Home and Ins: a held key inserts at position 0.
  if (!step("\x15", "Ctrl+U")) return capture;
  std::string long_answer;
  const char pattern[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // The divisor leaves out the closing NUL, so the 36 characters repeat: i = 36 gives 'a' again,
  // and the last, i = 253, gives 'b'.
  for (int i = 0; i < MAX_ANSWER_LENGTH - 1; ++i) long_answer += pattern[i % (sizeof pattern - 1)];
  if (!step(long_answer, "254 bytes") || !step("\x0b\x12", "Home Ins")) return capture;
  c.long_254_at_0 = live.screen();
  if (!step("x", "insert at 0")) return capture;
  c.insert_update = message.bytes;
  c.long_255 = live.screen();
  for (int i = 0; i < 5; ++i) {
    if (!step("x", "key on a full answer")) return capture;
    c.beep_updates.push_back(message.bytes);
  }

  // On to the exam's number question; wrong answers until it asks on the last row.
  if (!step("\x15\n", "menu answer") || !step("\n", "file name")) return capture;
  for (int i = 0; i < 12 && c.retry_bottom_update.empty(); ++i) {
    // Read before the answer is sent, so the update kept is the one that starts from the last row.
    bool at_bottom = live.screen().row == window_rows(live.screen());
    if (!step("x\n", "a wrong number")) return capture;
    if (at_bottom) c.retry_bottom_update = message.bytes;
  }
  c.bottom = live.screen();

  live.end_input();
  c.allocations_after_startup = allocations_counted() - c.allocations_startup;
  c.writes_total = live.view_writes();
  c.messages_total = live.messages();
  c.exit_status = live.status();
  if (c.retry_bottom_update.empty()) {
    c.failure = "the number question never reached the last row";
    return capture;
  }
  // Equal totals show that each write arrived as one message and none was left unread.
  c.ok = c.writes_total == c.messages_total;
  if (!c.ok) c.failure = "write count and messages differ";
  return capture;
}

}  // namespace

const Capture& captured() {
  static const Capture* capture = capture_live_run();
  return *capture;
}

Screen* fresh_copy(const Screen& shown) {
  auto* screen = new Screen(shown);
  screen->clear_pending = true;
  return screen;
}

// The bytes are copied out of the view's own buffer, which the next update reuses.
std::string update_of(TerminalView& view, Screen& screen) {
  std::size_t length = build_update(view, screen);
  return std::string(view.out, length);
}

// Builds one full update and drops its bytes; what matters is that the view now remembers the
// screen, so the next update holds only the difference. The caller deletes the view.
TerminalView* view_showing(const Screen& shown) {
  auto* view = new TerminalView;
  view_init(*view, -1, COLUMNS, ROWS);
  Screen* screen = fresh_copy(shown);
  build_update(*view, *screen);
  delete screen;
  return view;
}

}  // namespace dorva

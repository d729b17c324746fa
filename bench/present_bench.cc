// What reaches the terminal, measured on the program's own dialogue: the
// start-up screen, one typed key, a line break on the last row and a key held
// down on a long answer.
//
// The figures come from a live run: run_program runs in a thread of its own on
// an 80 x 25 screen whose terminal is one end of a SOCK_SEQPACKET socket pair,
// so each write(2) of an update arrives here as one message, and its input is
// a pipe fed one step at a time. After each message the run waits for its next
// key, and the screen it showed is copied; the benchmarks then time
// build_update on those copies and check that it builds the very bytes the run
// sent. Heap allocations are counted on the run's thread only.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/start_up.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/console_posix.h"
#include "platform/host_files_posix.h"
#include "platform/screen.h"
#include "platform/screen_ansi.h"
#include "services/console.h"
#include "services/run.h"

// ---- counting allocations: the malloc family, which operator new uses too ----
// Under AddressSanitizer, which brings its own malloc, nothing is counted and
// the allocation counters show -1.

#if defined(__SANITIZE_ADDRESS__)
#define COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef COUNTS_ALLOCATIONS
#define COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<std::uint64_t> run_allocations{0};
thread_local bool counting = false;
#if COUNTS_ALLOCATIONS
void count_one() {
  if (counting) run_allocations.fetch_add(1, std::memory_order_relaxed);
}
#endif
}  // namespace

#if COUNTS_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

extern "C" {
void* malloc(std::size_t size) noexcept {
  count_one();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  count_one();
  return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept {
  count_one();
  return __libc_realloc(block, size);
}
void free(void* block) noexcept { __libc_free(block); }
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  count_one();
  return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  count_one();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
  count_one();
  void* block = __libc_memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *result = block;
  return 0;
}
}
#endif

namespace {

using namespace dorva;

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;

struct RunEnded {
  int status;
};

[[noreturn]] void end_by_throwing(Run&, int status) {
  counting = false;  // the exception object itself is allocated
  throw RunEnded{status};
}

bool is_blank(std::uint8_t byte) { return byte == ' ' || byte == 0x00 || byte == 0xFF; }

int digits(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }
int cup_bytes(int row, int column) { return 4 + digits(row) + digits(column); }  // ESC [ r ; c H
int cuf_bytes(int count) { return 3 + digits(count); }                            // ESC [ n C

// The fewest bytes that take the cursor from (row, column) to (to_row,
// to_column) over blank cells: blanks or ESC [ n C along a row, CR and LFs
// down, or a full move; column `COLUMNS + 1` is the wait-to-wrap state.
int least_move(int row, int column, int to_row, int to_column) {
  if (row == to_row && column == to_column) return 0;
  int best = cup_bytes(to_row, to_column);
  if (row == to_row && to_column > column && column <= COLUMNS) {
    best = std::min(best, std::min(to_column - column, cuf_bytes(to_column - column)));
  }
  if (to_row > row && row > 0) {
    int down = 1 + (to_row - row);  // CR, then one LF a row
    if (to_column > 1) down += std::min(to_column - 1, cuf_bytes(to_column - 1));
    best = std::min(best, down);
  }
  return best;
}

struct ScreenCost {
  int glyph_bytes = 0;  // UTF-8 bytes of the glyphs of the non-blank cells
  int move_bytes = 0;   // the least cursor moves between them, and to the cursor
};

// A lower bound for painting a screen on a terminal whose content is unknown:
// erase it (ESC [ 2 J), then send each non-blank cell's glyph, reaching each
// run of them with the cheapest move, and leave the cursor where it belongs.
ScreenCost least_paint(const Screen& screen) {
  ScreenCost cost;
  cost.move_bytes = 4;
  int row = 0;
  int column = 0;  // unknown
  for (int r = 1; r <= screen.rows; ++r) {
    for (int c = 1; c <= screen.columns; ++c) {
      std::uint8_t byte = screen.cells[r - 1][c - 1];
      if (is_blank(byte)) continue;
      cost.move_bytes += row == 0 ? cup_bytes(r, c) : least_move(row, column, r, c);
      cost.glyph_bytes += static_cast<int>(cp437_glyph_utf8(byte).size());
      row = r;
      column = c + 1;
    }
  }
  cost.move_bytes += least_move(row, column, screen.row, std::min(screen.column, screen.columns));
  return cost;
}

// ---- the live run ----

struct Message {
  std::string bytes;
  std::uint64_t allocations_before;  // run-thread allocations when it was received
};

struct Capture {
  // Screens as the run showed them, each right after its update was written.
  Screen startup, typed_ab, typed_abc, long_254_at_0, long_255, bottom;
  std::string startup_update, key_update, insert_update, retry_bottom_update;
  std::vector<std::string> beep_updates;
  int startup_writes = 0;          // write(2) calls up to the menu prompt
  std::uint64_t writes_total = 0;  // the view's own count at the end
  std::uint64_t messages_total = 0;
  std::uint64_t allocations_startup = 0;     // before the first update
  std::uint64_t allocations_after_startup = 0;
  int exit_status = -1;
  bool ok = false;
  std::string failure;
};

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
      counting = true;
      try {
        run_program(*run_);
      } catch (const RunEnded& ended) {
        status_ = ended.status;
      }
      counting = false;
    });
  }

  // The next update the run writes; false after `timeout_ms` without one.
  bool next(Message& message, int timeout_ms = 5000) {
    pollfd watched{sockets_[1], POLLIN, 0};
    if (poll(&watched, 1, timeout_ms) != 1) return false;
    static char buffer[PRESENT_BUFFER_SIZE];
    ssize_t count = recv(sockets_[1], buffer, sizeof buffer, 0);
    if (count <= 0) return false;
    message.bytes.assign(buffer, static_cast<std::size_t>(count));
    message.allocations_before = run_allocations.load();
    ++messages_;
    return true;
  }

  void type(const std::string& keys) {
    if (write(input_write_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
  }

  // Input ends: the run reports it and ends; the updates still waiting are read.
  void end_input() {
    close(input_write_);
    input_write_ = -1;
    thread_.join();
    Message message;
    while (next(message, 0)) {
    }
  }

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
    bool at_bottom = live.screen().row == window_rows(live.screen());
    if (!step("x\n", "a wrong number")) return capture;
    if (at_bottom) c.retry_bottom_update = message.bytes;
  }
  c.bottom = live.screen();

  live.end_input();
  c.allocations_after_startup = run_allocations.load() - c.allocations_startup;
  c.writes_total = live.view_writes();
  c.messages_total = live.messages();
  c.exit_status = live.status();
  if (c.retry_bottom_update.empty()) {
    c.failure = "the number question never reached the last row";
    return capture;
  }
  c.ok = c.writes_total == c.messages_total;
  if (!c.ok) c.failure = "write count and messages differ";
  return capture;
}

const Capture& captured() {
  static const Capture* capture = capture_live_run();
  return *capture;
}

// A screen as it stands before its first update: cleared since the last one.
Screen* fresh_copy(const Screen& shown) {
  auto* screen = new Screen(shown);
  screen->clear_pending = true;
  return screen;
}

std::string update_of(TerminalView& view, Screen& screen) {
  std::size_t length = build_update(view, screen);
  return std::string(view.out, length);
}

// A view that shows `screen` as the live run's terminal did.
TerminalView* view_showing(const Screen& shown) {
  auto* view = new TerminalView;
  view_init(*view, -1, COLUMNS, ROWS);
  Screen* screen = fresh_copy(shown);
  build_update(*view, *screen);
  delete screen;
  return view;
}

bool usable(benchmark::State& state) {
  const Capture& c = captured();
  if (!c.ok) {
    state.SkipWithError(("live run failed: " + c.failure).c_str());
    return false;
  }
  return true;
}

void set(benchmark::State& state, const char* name, double value) { state.counters[name] = value; }

// ---- the benchmarks ----

void BM_StartUpScreen(benchmark::State& state) {
  if (!usable(state)) return;
  const Capture& c = captured();
  Screen* screen = fresh_copy(c.startup);
  auto* view = new TerminalView;
  view_init(*view, -1, COLUMNS, ROWS);
  if (update_of(*view, *screen) != c.startup_update) state.SkipWithError("build_update differs from the live run");
  for (auto _ : state) {
    view_init(*view, -1, COLUMNS, ROWS);
    screen->clear_pending = true;
    benchmark::DoNotOptimize(build_update(*view, *screen));
  }
  ScreenCost least = least_paint(c.startup);
  double bytes = static_cast<double>(c.startup_update.size());
  set(state, "writes", c.startup_writes);
  set(state, "bytes", bytes);
  set(state, "glyph_bytes", least.glyph_bytes);
  set(state, "least_bytes", least.glyph_bytes + least.move_bytes);
  set(state, "ratio", bytes / (least.glyph_bytes + least.move_bytes));
  set(state, "allocs_startup", COUNTS_ALLOCATIONS ? static_cast<double>(c.allocations_startup) : -1);
  delete view;
  delete screen;
}
BENCHMARK(BM_StartUpScreen);

// Alternates between two screens one key apart: the key typed, then taken away.
void alternate(benchmark::State& state, const Screen& before, const Screen& after, const std::string& live) {
  TerminalView* view = view_showing(before);
  Screen* a = new Screen(before);
  Screen* b = new Screen(after);
  std::string forward = update_of(*view, *b);
  std::string back = update_of(*view, *a);
  if (forward != live) state.SkipWithError("build_update differs from the live run");
  for (auto _ : state) {
    benchmark::DoNotOptimize(build_update(*view, *b));
    benchmark::DoNotOptimize(build_update(*view, *a));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
  set(state, "bytes_back", static_cast<double>(back.size()));
  delete a;
  delete b;
  delete view;
}

void BM_TypedKeyAtEndOfAnswer(benchmark::State& state) {
  if (!usable(state)) return;
  const Capture& c = captured();
  alternate(state, c.typed_ab, c.typed_abc, c.key_update);
  set(state, "writes", 1);
  set(state, "bytes", static_cast<double>(c.key_update.size()));
  set(state, "allocs_after_startup", COUNTS_ALLOCATIONS ? static_cast<double>(c.allocations_after_startup) : -1);
}
BENCHMARK(BM_TypedKeyAtEndOfAnswer);

void BM_HeldKeyInsertAtZero(benchmark::State& state) {
  if (!usable(state)) return;
  const Capture& c = captured();
  alternate(state, c.long_254_at_0, c.long_255, c.insert_update);
  std::size_t beep_bytes = 0;
  for (const std::string& update : c.beep_updates) beep_bytes += update.size();
  set(state, "bytes_254_to_255", static_cast<double>(c.insert_update.size()));
  set(state, "bytes_per_key_full", static_cast<double>(beep_bytes) / static_cast<double>(c.beep_updates.size()));
  ScreenCost repaint = least_paint(c.long_255);
  set(state, "least_repaint_bytes", repaint.glyph_bytes + repaint.move_bytes);
}
BENCHMARK(BM_HeldKeyInsertAtZero);

// Copies the rows in use, and the cursor state, from one screen to another.
void restore(Screen& screen, const Screen& from) {
  for (int row = 0; row < from.rows; ++row) std::memcpy(screen.cells[row], from.cells[row], COLUMNS);
  screen.row = from.row;
  screen.column = from.column;
  screen.pending_scrolls = 0;
  screen.clear_pending = false;
  screen.pending_beeps = 0;
}

void BM_LineBreakOnLastRow(benchmark::State& state) {
  if (!usable(state)) return;
  const Capture& c = captured();
  TerminalView* shown = view_showing(c.bottom);
  auto* view = new TerminalView(*shown);
  Screen* screen = new Screen(c.bottom);
  screen_line_break(*screen);
  std::string once = update_of(*view, *screen);
  for (auto _ : state) {
    restore(*screen, c.bottom);
    for (int row = 0; row < ROWS; ++row) std::memcpy(view->front[row], shown->front[row], COLUMNS);
    view->cursor_row = shown->cursor_row;
    view->cursor_column = shown->cursor_column;
    screen_line_break(*screen);
    benchmark::DoNotOptimize(build_update(*view, *screen));
  }
  ScreenCost repaint = least_paint(*screen);
  set(state, "bytes", static_cast<double>(once.size()));
  set(state, "least_repaint_bytes", repaint.glyph_bytes + repaint.move_bytes);
  set(state, "retry_at_bottom_bytes", static_cast<double>(c.retry_bottom_update.size()));
  set(state, "exit_status", c.exit_status);
  delete screen;
  delete view;
  delete shown;
}
BENCHMARK(BM_LineBreakOnLastRow);

}  // namespace

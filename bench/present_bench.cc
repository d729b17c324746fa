// What reaches the terminal, measured on the program's own dialogue: the
// start-up screen, one typed key, a line break on the last row and a key held
// down on a long answer. The screens and the updates come from a live run
// (live_run.h); the benchmarks time build_update on copies of those screens,
// and count the bytes, the writes and the run's heap allocations. That
// build_update builds the very bytes the run sent is a test of its own
// (tests/unit/screen_ansi_live_posix_test.cc).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "allocation_counter.h"
#include "live_run.h"
#include "platform/screen/screen.h"
#include "platform/screen/screen_ansi.h"
#include "platform/text/cp437.h"

namespace {

using namespace dorva;

constexpr int COLUMNS = LIVE_RUN_COLUMNS;
constexpr int ROWS = LIVE_RUN_ROWS;

bool is_blank(std::uint8_t byte) { return byte == ' ' || byte == 0x00 || byte == 0xFF; }

int digits(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }
int cup_bytes(int row, int column) { return 4 + digits(row) + digits(column); }  // ESC [ r ; c H
int cuf_bytes(int count) { return 3 + digits(count); }                           // ESC [ n C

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
  set(state, "allocs_startup", ALLOCATIONS_COUNTED ? static_cast<double>(c.allocations_startup) : -1);
  delete view;
  delete screen;
}
BENCHMARK(BM_StartUpScreen);

// Alternates between two screens one key apart: the key typed, then taken away.
void alternate(benchmark::State& state, const Screen& before, const Screen& after) {
  TerminalView* view = view_showing(before);
  Screen* a = new Screen(before);
  Screen* b = new Screen(after);
  update_of(*view, *b);
  std::string back = update_of(*view, *a);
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
  alternate(state, c.typed_ab, c.typed_abc);
  set(state, "writes", 1);
  set(state, "bytes", static_cast<double>(c.key_update.size()));
  set(state, "allocs_after_startup", ALLOCATIONS_COUNTED ? static_cast<double>(c.allocations_after_startup) : -1);
}
BENCHMARK(BM_TypedKeyAtEndOfAnswer);

void BM_HeldKeyInsertAtZero(benchmark::State& state) {
  if (!usable(state)) return;
  const Capture& c = captured();
  alternate(state, c.long_254_at_0, c.long_255);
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

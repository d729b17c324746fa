#include "run_doubles.h"

#include <cstring>

#include "screen_checks.h"
#include "services/program_end.h"

namespace dorva::fuzz_run {
namespace {

// What drawing the key line gives for the flag the screen holds.
Screen key_line_model;

}  // namespace

thread_local bool counting = false;
thread_local int host_depth = 0;
thread_local long program_allocations = 0;

void on_malloc(const volatile void*, std::size_t) {
  if (counting && host_depth == 0) ++program_allocations;
}
void on_free(const volatile void*) {}

bool FuzzConsole::present(Screen& screen, ScreenUpdate update) {
  bool last = update == ScreenUpdate::LAST;
  FUZZ_CHECK(!last_presented && !released);
  check_cursor(screen);
  // The key line row is what drawing the key line gives for its flag.
  key_line_model.columns = screen.columns;
  key_line_model.rows = screen.rows;
  key_line_model.key_line = screen.key_line;
  screen_draw_key_line(key_line_model);
  FUZZ_CHECK(std::memcmp(key_line_model.cells[screen.rows - 1], screen.cells[screen.rows - 1],
                         static_cast<std::size_t>(screen.columns)) == 0);
  view.closing = last;
  present_and_compare(view, screen, terminal);
  if (last) {
    last_presented = true;
    FUZZ_CHECK(terminal.shape <= 0);  // never changed, or given back
  }
  return memory.present(screen, update);
}

FuzzConsole* current_console = nullptr;

[[noreturn]] void finish_by_throwing(Run&, int status) {
  // The end comes after the last update and the restore.
  FUZZ_CHECK(current_console->released);
  ++host_depth;  // the exception is the harness's
  throw ProgramEnded{status};
}

}  // namespace dorva::fuzz_run

// The whole dialogue in process, from any input: the console attached as a
// terminal of some size or as pipes (or one of each), the bytes typed or
// piped, a clock that moves on by a step of the input's choosing at every
// reading, in-memory host files with a fault or a small disk, an event from
// outside (a resize, the break, the end), and an end that throws. For every
// input:
// - the run ends in one of its known ways: status 0 after the summary, a
//   run-time error code after its report row, 130 after "*Interruzione*" (or
//   after the summary, for a break from outside that came after the last
//   answer), the end from outside when one came, or 57 without a report
//   when standard output refused the rest of the output;
// - a host file is whole in the layout of its mode, still empty or as it was
//   before, or cut short by a full disk (status 61, the disk full to the byte);
// - the screen keeps the invariants of fuzz_screen at every update, the key
//   line row shows what the key line flag says, the last update comes once and
//   gives the cursor shape back, the console is restored once after it, and
//   nothing is called on the console after that;
// - the program allocates nothing on the heap (the doubles may).
//
// Input: a header of eleven bytes (missing bytes count as 0), then the bytes
// typed or piped.
//   0    bits 0-1 the attachment: 0 keys and screen on a terminal, 1 pipes both
//        ways, 2 piped input and the screen, 3 keys and redirected output (with
//        the screen shown beside it); bits 2-4 the columns and bits 5-7 the
//        rows, from SIZE_COLUMNS, SIZE_ROWS
//   1-4  the clock's first reading: hours, minutes, seconds, hundredths
//   5    the hundredths the clock moves on at every reading
//   6    bit 6: the disk holds (bits 0-5) x 9 bytes; bit 7: C:\ESAME exists
//   7    bits 0-1 the bytes one read delivers (1024, 1, 3, 17); bits 2-4 a
//        fault (see Fault), bits 5-7 its kind
//   8    bits 0-1 the event from outside (none, a resize, the break, the
//        end); bits 2-4 and 5-7 the terminal's new size for a resize
//   9    the wait it comes at; a break or an end that no wait took comes when
//        the program asks at its end (so 0 means: after the last answer)
//   10   bit 0: every read comes after a pause longer than the escape wait, so
//        a key left unfinished at the end of one read is taken as it stands;
//        bit 1: with attachment 3, no terminal to show the screen on; bit 2:
//        with attachment 1, a dumb terminal on both streams, which echoes the
//        answers; bit 3: the Linux console's cursor shapes; bit 4: xterm's Alt
//        mode
//
// With FUZZ_RUN_SHOW set in the environment, each run prints its status, the
// redirected output and the screen to standard error.
#include "services/run.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "check.h"
#include "dialogue/start_up.h"
#include "memory_console.h"
#include "memory_files.h"
#include "model_terminal.h"
#include "platform/screen/screen_ansi.h"
#include "run_checks.h"
#include "run_doubles.h"
#include "run_setup.h"
#include "services/console.h"
#include "services/file_channel.h"
#include "services/program_end.h"

// The sanitizers' hooks on every malloc and free, where a sanitizer runtime
// is linked (the libFuzzer and the sanitizer builds); elsewhere null, and the
// program's allocations go uncounted.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*, std::size_t),
                                                         void (*on_free)(const volatile void*)) __attribute__((weak));

using namespace dorva;
using namespace dorva::fuzz_run;

namespace {

// ---- one run ----

alignas(Run) unsigned char run_storage[sizeof(Run)];
ChannelTable channels;
TerminalView view;
ModelTerminal terminal;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool allocations_counted = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                          __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
  std::uint8_t header[HEADER_SIZE] = {};
  std::memcpy(header, data, std::min(size, HEADER_SIZE));
  const Setup setup = read_setup(header);
  std::string typed;
  if (size > HEADER_SIZE) typed.assign(reinterpret_cast<const char*>(data) + HEADER_SIZE, size - HEADER_SIZE);

  MemoryConsole memory(typed, {.keys_from_terminal = setup.keys_from_terminal,
                               .screen_output = setup.screen_output,
                               .columns = setup.columns,
                               .rows = setup.rows});
  memory.chunk = setup.chunk;
  memory.attached.screen_shown = setup.screen_shown;
  memory.attached.answers_echoed = setup.answers_echoed;
  view_init(view, -1, setup.columns, setup.rows);
  if (setup.linux_cursor) view.cursor_style = CursorStyle::LINUX;
  view.alt_escape = setup.alt_escape;
  terminal.start(view.columns, view.rows);
  FuzzConsole console(memory, setup, view, terminal);
  current_console = &console;

  MemoryFiles memory_files;
  if (setup.disk_limited) memory_files.capacity = setup.capacity;
  if (setup.old_file) memory_files.files[std::string(OLD_FILE_PATH)].content = OLD_CONTENT;
  if (setup.fault == Fault::WRITE) memory_files.write_error = fault_failure(setup);
  FuzzFiles files(memory_files, setup);
  TickingClock clock;
  clock.now = setup.clock_start;
  clock.step = setup.clock_step;

  // As main makes it: the run's state in storage that holds no zeros, the
  // channel table all zero.
  std::memset(run_storage, 0xA5, sizeof run_storage);
  Run& run = *new (run_storage) Run;
  std::memset(static_cast<void*>(&channels), 0, sizeof channels);
  run.channels = &channels;
  run.clock = &clock;
  run.files = &files;
  run.finish = finish_by_throwing;

  int status = 0;
  bool ended = false;
  host_depth = 0;
  program_allocations = 0;
  counting = true;
  try {
    console_start(run.console, console);
    run_program(run);
  } catch (const ProgramEnded& end) {
    status = end.status;
    ended = true;
  } catch (const std::logic_error&) {
    FUZZ_CHECK(!"a host file handle used after its close");
  }
  counting = false;
  host_depth = 0;
  if (std::getenv("FUZZ_RUN_SHOW") != nullptr) {
    show_run(status, memory, run.console.screen, memory_files);
    if (allocations_counted) std::fprintf(stderr, "heap allocations of the program: %ld\n", program_allocations);
    else std::fprintf(stderr, "heap allocations of the program: not counted here\n");
  }
  FUZZ_CHECK(ended);
  FUZZ_CHECK(!allocations_counted || program_allocations == 0);

  const RunEnd end{status, setup, memory, console, memory_files, files, channels, run.console.screen};
  const int above_prompt = check_every_end(end);
  const bool summary_shown = summary_expected(end);
  std::vector<Reading> readings;
  if (summary_shown) readings = check_summary(end, above_prompt);
  else if (status == EXIT_INTERRUPTED) check_interrupt(end, above_prompt);
  else check_report(end, above_prompt);
  check_files(end, summary_shown, readings);
  return 0;
}

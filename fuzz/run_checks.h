// The checks of fuzz_run after a run: what the screen, the redirected output
// and the host files must show for the way the run ended. Each end has its
// check: every end, the summary, the interrupt, the report, and the files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "memory_console.h"
#include "memory_files.h"
#include "platform/screen/screen.h"
#include "run_doubles.h"
#include "run_setup.h"
#include "services/file_channel.h"

namespace dorva::fuzz_run {

enum class Kind : std::uint8_t { EXAM, LEARNING, RANDOM };

// What the summary says about the file: its mode, and the digit groups or the
// characters when they are known.
struct Reading {
  explicit Reading(Kind kind) : kind(kind) {}
  Kind kind;
  bool number_known = false;
  std::int16_t number = 0;
  bool set_known = false;
  std::string set;
};

// What a run left, for the checks.
struct RunEnd {
  int status;
  const Setup& setup;
  const MemoryConsole& memory;
  const FuzzConsole& console;
  const MemoryFiles& memory_files;
  const FuzzFiles& files;
  const ChannelTable& channels;
  const Screen& screen;
};

// Every end: the last update once, then the restore; no file or channel left
// open; the status of an end from outside exactly when one came; the codes
// that only a host failure, the disk or the input's end can give. Returns the
// row above the closing key prompt (the cursor's row when there is none).
int check_every_end(const RunEnd& end);

// The run ended after its summary (or should have shown it).
bool summary_expected(const RunEnd& end);

// The summary on the redirected output and on the screen; returns the
// readings of it under which the practice file is checked.
std::vector<Reading> check_summary(const RunEnd& end, int above_prompt);

// The break: "*Interruzione*" at the end of the output and on the screen.
void check_interrupt(const RunEnd& end, int above_prompt);

// A run-time error: a known code, its report row on the output and the screen.
void check_report(const RunEnd& end, int above_prompt);

// The host files: each whole in the layout of its mode, still empty or as it
// was before, or cut short by a full disk.
void check_files(const RunEnd& end, bool summary_shown, std::vector<Reading> readings);

// Prints the run's status, output, screen and files to standard error.
void show_run(int status, const MemoryConsole& memory, const Screen& screen, const MemoryFiles& files);

}  // namespace dorva::fuzz_run

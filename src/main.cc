// dorva: writes Morse-code receiving practice files after a short dialogue.

#include <cstdio>

#include "command_line.h"
#include "dialogue/start_up.h"
#include "platform/files/host_files.h"
#include "platform/files/practice_folder.h"
#include "platform/keys/host_console.h"
#include "platform/process/clock.h"
#include "platform/process/process.h"
#include "services/program_end.h"
#include "services/run.h"

namespace {

// The end of a start from the desktop's menu: C at the closing prompt hands
// the window to `dorva copy` of the file just written.
[[noreturn]] void finish_desktop_run(dorva::Run& run, int status) {
  if (status == 0 && run.copy_asked) {
    status = dorva::copy_written_file(run.practice_file.text(), run.practice_listed_name);
  }
  dorva::finish_process(run, status);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dorva;
  // Arguments are answered before anything touches the terminal or a file.
  DialogueStart start;
  if (std::optional<int> status = answer_arguments(argc, argv, start)) return *status;
  if (start.from_desktop_menu) {
    char reason[512];
    if (!enter_practice_folder(reason, sizeof reason)) {
      // The window closes with dorva: the line waits for Enter to be read.
      std::fprintf(stderr, "dorva: %s\n(Invio per chiudere)\n", reason);
      std::getchar();
      return STATUS_NO_PRACTICE_FOLDER;
    }
  }
  process_start();
  // The channel table is zero until a channel opens: in static storage its
  // 168 KB cost no page that is not used. The rest of the run's state (screen
  // grids, buffers) is made once, here; nothing is allocated after this point.
  constinit static ChannelTable channels;
  Run& run = *new Run;
  run.channels = &channels;
  run.clock = &system_clock();
  run.files = &system_files();
  run.finish = start.from_desktop_menu ? finish_desktop_run : finish_process;
  run.wait_before_closing = start.from_desktop_menu;
  console_start(run.console, system_console());
  run_program(run);
}

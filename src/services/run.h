// The state that lives for the whole run, in one place: the console, the
// random state, the table of open channels and the host services.
#pragma once

#include "platform/files/host_files.h"
#include "platform/process/clock.h"
#include "services/console.h"
#include "services/file_channel.h"
#include "services/random_source.h"

namespace dorva {

struct Run {
  Console console;                                 // screen, cursor, key line, keyboard and streams
  RandomState random;                              // 24-bit generator state
  ChannelTable* channels = nullptr;                // open output channels (kept outside: see main)
  const Clock* clock = nullptr;                    // local time of day
  HostFiles* files = nullptr;                      // the host directory that stands in for drive C:
  void (*finish)(Run& run, int status) = nullptr;  // ends the process; never returns
  bool wait_before_closing = false;                // the window closes with dorva: a key ends the summary
  DosPath practice_file;                           // the file written, when a host file (for the copy offer)
  char practice_listed_name[4096] = {};            // its name as the host lists it, when the host tells
  bool copy_asked = false;                         // C at the closing prompt: `dorva copy` the file next
};

// The channels of the run, with the files and the console they reach.
inline Channels channels_of(Run& run) { return Channels{run.channels, run.files, &run.console}; }

}  // namespace dorva

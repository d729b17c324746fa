// The host files on a POSIX system, for the tests that use a directory of
// their own.
#pragma once

#include "platform/files/host_files.h"

namespace dorva {

// The directory the program started in as the root of C:. A DOS name is code
// page 437; on the host it is the UTF-8 form of its characters. Names are
// looked up case-insensitively among the existing entries (the upper-case name
// first), an entry whose name has no code page 437 form matching none; new
// files get the upper-case name. Nothing but the named entry is touched.
struct PosixHostFiles final : HostFiles {
  explicit PosixHostFiles(const char* start_directory = ".");
  ~PosixHostFiles() override;
  PosixHostFiles(const PosixHostFiles&) = delete;
  PosixHostFiles& operator=(const PosixHostFiles&) = delete;

  // False when the start directory could not be opened.
  bool ready() const { return root_ >= 0; }

  HostOpened open_for_output(Text dos_path) override;
  HostFailure truncate(HostHandle opened) override;
  HostFailure write(HostHandle opened, Text bytes) override;
  HostFailure close(HostHandle opened) override;
  bool listed_name(HostHandle opened, char* name, std::size_t size) override;

 private:
  int root_;        // the start directory, opened once (O_PATH)
  int root_error_;  // why it could not be opened (errno), when it could not
};

}  // namespace dorva

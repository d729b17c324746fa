// The host directory that stands in for drive C:, seen through full DOS paths
// ("C:\DIR\NAME.EXT"). Failures come back as run-time error codes, so the file
// channel never sees errno.
#pragma once

#include "services/text.h"

namespace dorva {

// What opening a file for output gives back.
struct HostOpened {
  int error = 0;        // 0, or the run-time error code of the failure
  int handle = -1;      // the open file when error is 0
  bool device = false;  // the host entry is a character device: write unbuffered
};

struct HostFiles {
  virtual ~HostFiles() = default;

  // Opens the entry of a normalised path for writing, creating an empty file
  // when there is none. An existing file is not cut: see truncate.
  virtual HostOpened open_for_output(Text dos_path) = 0;

  // Cuts an open file to length 0 (nothing for a device). 0 or an error code.
  virtual int truncate(int handle) = 0;

  // Writes all the bytes, or as many as the host takes before it fails.
  // 0, or 61 (no room, or a file that takes no more), 57 or 75.
  virtual int write(int handle, Text bytes) = 0;

  // Closes the handle; it is gone even when this reports an error.
  virtual int close(int handle) = 0;
};

// The directory the program started in as the root of C:. Names are looked up
// case-insensitively among the existing entries (the upper-case name first);
// new files get the upper-case name. Nothing but the named entry is touched.
struct PosixHostFiles final : HostFiles {
  explicit PosixHostFiles(const char* start_directory = ".");
  ~PosixHostFiles() override;
  PosixHostFiles(const PosixHostFiles&) = delete;
  PosixHostFiles& operator=(const PosixHostFiles&) = delete;

  // False when the start directory could not be opened.
  bool ready() const { return root_ >= 0; }

  HostOpened open_for_output(Text dos_path) override;
  int truncate(int handle) override;
  int write(int handle, Text bytes) override;
  int close(int handle) override;

 private:
  int root_;  // the start directory, opened once (O_PATH)
};

}  // namespace dorva

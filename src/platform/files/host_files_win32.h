// The host files on Windows, for the tests that use a directory of their own.
#pragma once

#include <cstdint>

#include "platform/files/host_files.h"

namespace dorva {

// The longest full host path held, in UTF-16 units with the terminator: the
// start directory, then a DOS path of at most 129 bytes.
inline constexpr int MAX_HOST_PATH = 32768;

// A start directory (a full path, as GetFullPathNameW gives it) as the root of
// C:. Every file is opened by its full \\?\ path, so that no name reaches a
// Windows device (CON, COM1, "con.log") and no part of the name is changed;
// only disk files are taken. Names are the UTF-16 form of their code page 437
// characters; the file system finds them in any letter case, as it does.
struct Win32HostFiles final : HostFiles {
  explicit Win32HostFiles(const wchar_t* start_directory);

  // False when the start directory could not be made into a full path.
  bool ready() const { return root_length_ > 0; }

  HostOpened open_for_output(Text dos_path) override;
  HostFailure truncate(HostHandle handle) override;
  HostFailure write(HostHandle handle, Text bytes) override;
  HostFailure close(HostHandle handle) override;

 private:
  // Whether the entry of path_ is called by its last component, which starts
  // at `component_at`, rather than answering to it as an alias.
  bool own_name_matches(int component_at);

  wchar_t path_[MAX_HOST_PATH];  // "\\?\" and the start directory, then the file's path
  int root_length_;              // units of the root, a separator last; 0 when not ready
};

// What was being done to a file when Windows refused: a full disk reads
// differently when opening than when writing.
enum class FileStep { OPENING, WRITING };

// The HostFailure of a Windows error code from opening or writing a file.
HostFailure host_failure_of(std::uint32_t error, FileStep step);

}  // namespace dorva

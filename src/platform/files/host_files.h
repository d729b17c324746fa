// The host directory that stands in for drive C:, seen through full DOS paths
// ("C:\DIR\NAME.EXT"). Failures come back as HostFailure, in the same words on
// every host system, so the file channel never sees errno or GetLastError.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text/fixed_text.h"

namespace dorva {

enum class HostFailure : std::uint8_t {
  NONE = 0,
  NO_SUCH_DRIVE,     // the path names a drive other than C:
  BAD_NAME,          // the host cannot hold the name (too long, a dot entry, a control byte)
  PATH_NOT_FOUND,    // a directory of the path is missing
  ACCESS_DENIED,     // no permission, a directory of that name, a read-only file
  READ_ONLY_MEDIUM,  // the file system or medium takes no writes
  TOO_MANY_FILES,    // no handle or directory entry left
  DISK_FULL,         // no room, or a file that takes no more
  DEVICE_FAILED,     // the device or the disk failed
  LOCKED,            // another program holds the file locked or open, and did not let go in time
  RESERVED_NAME,     // the host keeps the name for a device (Windows: COM5, LPT9.TXT)
  NAME_TAKEN,        // the entry found answers to the name but is called otherwise (a short alias)
};

// An open file of the host as the seam hands it out, opaque to the code above:
// the POSIX files keep a descriptor in it, the Windows files a HANDLE, the
// in-memory files an index. Only the HostFiles that made it looks inside.
enum class HostHandle : std::intptr_t { NONE = -1 };

// What opening a file for output gives back.
struct HostOpened {
  HostFailure error = HostFailure::NONE;
  HostHandle handle = HostHandle::NONE;  // the open file when error is 0
  bool device = false;                   // the host entry is a character device: write unbuffered
};

struct HostFiles {
  virtual ~HostFiles() = default;

  // Opens the entry of a normalised path for writing, creating an empty file
  // when there is none. An existing file is not cut: see truncate.
  virtual HostOpened open_for_output(Text dos_path) = 0;

  // Takes the open file for this program alone, then cuts it to length 0
  // (nothing for a device). The file stays taken until it is closed, so that
  // two runs writing one name leave one run's whole output, never a mix.
  virtual HostFailure truncate(HostHandle handle) = 0;

  // Writes all the bytes, or as many as the host takes before it fails
  // (DISK_FULL, DEVICE_FAILED or ACCESS_DENIED).
  virtual HostFailure write(HostHandle handle, Text bytes) = 0;

  // Closes the handle; it is gone even when this reports a failure.
  virtual HostFailure close(HostHandle handle) = 0;

  // The open file's name as the host lists it, relative to the directory of
  // drive C: (UTF-8, the host's separators), for a command to open it by:
  // an entry found in another letter case than the DOS name's has its own
  // name there. False when the host does not tell, or it does not fit.
  virtual bool listed_name(HostHandle, char* name, std::size_t size) {
    (void)name;
    (void)size;
    return false;
  }
};

// The host directory the program started in, as drive C:. Set up on the
// first call.
HostFiles& system_files();

}  // namespace dorva

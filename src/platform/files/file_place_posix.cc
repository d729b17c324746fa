#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/files/file_place.h"

namespace dorva {
namespace {

// The regular file a name ends at, through its links; "-" is the open
// stream. A device or a FIFO is written in place and loses nothing: two
// names of /dev/null are no file to keep.
bool identity(const char* path, DashStream dash, struct stat& status) {
  int found = std::strcmp(path, "-") == 0 ? fstat(dash == DashStream::INPUT ? STDIN_FILENO : STDOUT_FILENO, &status)
                                          : fstatat(AT_FDCWD, path, &status, 0);
  return found == 0 && S_ISREG(status.st_mode);
}

}  // namespace

// A POSIX system has no names kept for devices: aux.txt is a file.
bool device_name_refused(const char*, FileUse) { return false; }

bool same_file(const char* first, DashStream first_dash, const char* second, DashStream second_dash) {
  struct stat one {};
  struct stat other {};
  return identity(first, first_dash, one) && identity(second, second_dash, other) && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

}  // namespace dorva

#include "platform/files/host_files_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace dorva {
namespace {

// A path component as the host wants it: terminated by a NUL.
struct HostName {
  char bytes[NAME_MAX + 1];
};

// Lookup, open and create retry this often when the entry appears or
// vanishes between two steps.
constexpr int OPEN_ATTEMPTS = 3;

// Another run writes a practice file in a few milliseconds; a lock held for
// longer than this belongs to some other program, and the file is refused.
constexpr int LOCK_WAIT_MS = 5000;
constexpr int LOCK_POLL_MS = 10;

HostFailure open_failure(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return HostFailure::PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return HostFailure::ACCESS_DENIED;
    case EROFS:
    case ETXTBSY: return HostFailure::READ_ONLY_MEDIUM;
    case EMFILE:
    case ENFILE:
    case ENOSPC:
    case EDQUOT: return HostFailure::TOO_MANY_FILES;
    case ENAMETOOLONG: return HostFailure::BAD_NAME;
    case EIO: return HostFailure::DEVICE_FAILED;
    default: return HostFailure::ACCESS_DENIED;
  }
}

bool is_character_device(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 && S_ISCHR(status.st_mode);
}

HostFailure write_failure(int fd, int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return HostFailure::DISK_FULL;
    case EIO: return HostFailure::DEVICE_FAILED;
    default: return is_character_device(fd) ? HostFailure::DEVICE_FAILED : HostFailure::ACCESS_DENIED;
  }
}

// A component of a DOS path as the host names it: the UTF-8 form of its code
// page 437 characters (LEZ and 8Ah is "LEZè"), ended by a NUL. The dot
// entries and empty names would lead out of the named place; bytes below 20h
// are in no DOS name; the host limits the length of the UTF-8 bytes.
bool to_host_name(Text component, HostName& name) {
  if (component.empty() || component == "." || component == "..") return false;
  std::size_t length = 0;
  for (char byte : component) {
    if (static_cast<std::uint8_t>(byte) < 0x20 || byte == '/') return false;
    Text character = cp437_character_utf8(static_cast<std::uint8_t>(byte));
    if (length + character.size() > NAME_MAX) return false;
    std::memcpy(name.bytes + length, character.data(), character.size());
    length += character.size();
  }
  name.bytes[length] = '\0';
  return true;
}

char fold(char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte; }

// Whether a host entry's name, read as UTF-8 and taken back to code page 437,
// is `upper_case` in any letter case. A name that is not well-formed UTF-8,
// or holds a character that code page 437 lacks, matches no DOS name.
bool folds_to(const char* entry, std::size_t length, Text upper_case) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry);
  std::size_t matched = 0;
  for (std::size_t at = 0; at < length; ++matched) {
    Utf8Read read = utf8_read(bytes + at, static_cast<int>(length - at));
    if (read.length == 0) return false;
    int byte = cp437_from_code_point(read.code_point);
    if (byte < 0 || matched >= upper_case.size() || fold(static_cast<char>(byte)) != upper_case[matched]) {
      return false;
    }
    at += static_cast<std::size_t>(read.length);
  }
  return matched == upper_case.size();
}

// What looking through a directory found.
enum class Lookup : std::uint8_t {
  FOUND,
  MISSING,     // no entry of that name
  UNREADABLE,  // the directory cannot be read: only the exact name can be found
  NO_HANDLE,   // no descriptor was left to read it with
};

// Calls `take` with each entry of a directory whose name is `upper_case` in
// any letter case, until it returns true (FOUND); getdents64 into a fixed
// buffer, so no heap is used.
template <typename Take>
Lookup scan_folded(int directory, Text upper_case, Take take) {
  int fd = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EMFILE || errno == ENFILE ? Lookup::NO_HANDLE : Lookup::UNREADABLE;
  alignas(8) char buffer[4096];
  bool matched = false;
  for (;;) {
    long count = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (count <= 0) break;
    for (long at = 0; at < count && !matched;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      std::size_t length = std::strlen(entry->d_name);
      if (length <= NAME_MAX && folds_to(entry->d_name, length, upper_case)) matched = take(entry->d_name, length);
      at += entry->d_reclen;
    }
    if (matched) break;
  }
  ::close(fd);
  return matched ? Lookup::FOUND : Lookup::MISSING;
}

// The first entry whose name is `upper_case` in any letter case.
Lookup find_folded(int directory, Text upper_case, HostName& found) {
  return scan_folded(directory, upper_case, [&found](const char* name, std::size_t length) {
    std::memcpy(found.bytes, name, length + 1);
    return true;
  });
}

// File systems whose lookups find an entry by its listed name alone, byte
// for byte: no aliases and no folding of letter case, but for the single
// directories that ext4, tmpfs and f2fs can fold.
bool exact_file_system(int directory) {
  constexpr long EXT_FAMILY = 0xEF53;
  constexpr long BTRFS = 0x9123683E;
  constexpr long XFS = 0x58465342;
  constexpr long TMPFS = 0x01021994;
  constexpr long F2FS = 0xF2F52010;
  struct statfs place;
  if (fstatfs(directory, &place) != 0) return false;
  long type = static_cast<long>(place.f_type);
  return type == EXT_FAMILY || type == BTRFS || type == XFS || type == TMPFS || type == F2FS;
}

// Whether opening the entry `name` (an existing file's name, as the program
// made it) can only have found the entry listed as `name`: on a file system
// of exact lookups, whose directory here does not fold letter case (the name
// in lower case leads to no file, or to another one). Then the listing need
// not be read. A name with no letter to lower tells nothing.
bool looks_up_exactly(int directory, const char* name, const struct stat& opened) {
  if (!exact_file_system(directory)) return false;
  HostName lower;
  bool lowered = false;
  std::size_t length = std::strlen(name);
  if (length > NAME_MAX) return false;
  for (std::size_t i = 0; i <= length; ++i) {
    char c = name[i];
    lowered = lowered || (c >= 'A' && c <= 'Z');
    lower.bytes[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (!lowered) return false;
  struct stat other;
  if (fstatat(directory, lower.bytes, &other, 0) != 0) return errno == ENOENT;
  return other.st_dev != opened.st_dev || other.st_ino != opened.st_ino;
}

// Whether the opened file is listed under a name of its own that is
// `upper_case` by the program's rules (a to z in either case). A file system
// that finds names regardless of case or by a short alias (vfat, exFAT,
// CIFS) can hand back an entry called otherwise (APPU~DR2.TXT opening
// "Appunti importanti.txt", LEZé opening LEZÉ): that one is not the asked
// name's. An entry is compared by the file it leads to, so a symbolic link
// of the name is written through. A directory that cannot be read cannot be
// checked: only the exact name was asked for there.
HostFailure check_own_name(int directory, Text upper_case, const char* asked, int fd) {
  struct stat opened;
  if (fstat(fd, &opened) != 0) return HostFailure::DEVICE_FAILED;
  if (looks_up_exactly(directory, asked, opened)) return HostFailure::NONE;
  Lookup lookup = scan_folded(directory, upper_case, [&](const char* name, std::size_t) {
    struct stat entry;
    return fstatat(directory, name, &entry, 0) == 0 && entry.st_dev == opened.st_dev && entry.st_ino == opened.st_ino;
  });
  switch (lookup) {
    case Lookup::FOUND:
    case Lookup::UNREADABLE: return HostFailure::NONE;
    case Lookup::NO_HANDLE: return HostFailure::TOO_MANY_FILES;
    case Lookup::MISSING: break;
  }
  return HostFailure::NAME_TAKEN;
}

// A symbolic link whose target does not exist: written through, it would
// make a file somewhere else than the named place.
bool is_dangling_link(int directory, const char* name) {
  struct stat status;
  return fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

int open_retrying(int directory, const char* name, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = openat(directory, name, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// One directory of the path, found by its upper-case name or in any case.
HostFailure enter_directory(int directory, Text component, int& next) {
  HostName name;
  if (!to_host_name(component, name)) return HostFailure::BAD_NAME;
  constexpr int FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;
  int fd = open_retrying(directory, name.bytes, FLAGS);
  int error = fd < 0 ? errno : 0;
  if (error == ENOENT) {
    Lookup lookup = find_folded(directory, component, name);
    if (lookup == Lookup::NO_HANDLE) return HostFailure::TOO_MANY_FILES;
    if (lookup == Lookup::FOUND) {
      fd = open_retrying(directory, name.bytes, FLAGS);
      error = fd < 0 ? errno : 0;
    }
  }
  if (fd < 0) return error == ENOENT || error == ENOTDIR ? HostFailure::PATH_NOT_FOUND : open_failure(error);
  next = fd;
  return HostFailure::NONE;
}

// The path of an open descriptor's file, from its link in /proc/self/fd.
bool path_of_descriptor(int fd, char* target, std::size_t size) {
  char entry[32];
  std::snprintf(entry, sizeof entry, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(entry, target, size - 1);
  if (length <= 0 || static_cast<std::size_t>(length) >= size - 1) return false;
  target[length] = '\0';
  return target[0] == '/';
}

HostOpened failed(HostFailure failure) {
  HostOpened result;
  result.error = failure;
  return result;
}

// O_NONBLOCK kept the open itself from waiting (a FIFO without a reader, a
// serial line without carrier); writes may wait as usual.
HostOpened opened(int fd) {
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  struct stat status;
  if (fstat(fd, &status) != 0) {
    ::close(fd);
    return failed(HostFailure::DEVICE_FAILED);
  }
  HostOpened result;
  result.handle = static_cast<HostHandle>(fd);
  result.device = S_ISCHR(status.st_mode);
  return result;
}

// An existing entry, opened: kept only when it is the asked name's own.
HostOpened opened_as(int directory, Text upper_case, const char* asked, int fd) {
  HostFailure refusal = check_own_name(directory, upper_case, asked, fd);
  if (refusal != HostFailure::NONE) {
    ::close(fd);
    return failed(refusal);
  }
  return opened(fd);
}

int open_existing(int directory, const char* name) {
  return open_retrying(directory, name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// The last component: an existing entry in any letter case, else a new file
// with the upper-case name. O_EXCL keeps a file that appears meanwhile from
// being created twice; the next attempt opens it as an existing one. A
// symbolic link is written through, but one to nothing is refused.
HostOpened open_entry(int directory, Text component) {
  HostName name;
  if (!to_host_name(component, name)) return failed(HostFailure::BAD_NAME);
  int last_error = ENOENT;
  for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
    int fd = open_existing(directory, name.bytes);
    if (fd >= 0) return opened_as(directory, component, name.bytes, fd);
    if (errno != ENOENT) return failed(open_failure(errno));
    if (is_dangling_link(directory, name.bytes)) return failed(HostFailure::ACCESS_DENIED);
    HostName existing;
    Lookup lookup = find_folded(directory, component, existing);
    if (lookup == Lookup::NO_HANDLE) return failed(HostFailure::TOO_MANY_FILES);
    if (lookup == Lookup::FOUND) {
      fd = open_existing(directory, existing.bytes);
      if (fd >= 0) return opened_as(directory, component, existing.bytes, fd);
      if (errno != ENOENT) return failed(open_failure(errno));
      if (is_dangling_link(directory, existing.bytes)) return failed(HostFailure::ACCESS_DENIED);
      last_error = ENOENT;  // gone meanwhile
      continue;
    }
    fd = open_retrying(directory, name.bytes, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) return opened(fd);
    if (errno != EEXIST) return failed(open_failure(errno));
    last_error = EEXIST;
  }
  return failed(open_failure(last_error));
}

// An exclusive flock on the open file, asked for without blocking and again
// every few milliseconds, so that a holder that never lets go ends in a
// report rather than a hang. A file system that keeps no locks (EINVAL,
// ENOLCK, EOPNOTSUPP) is written unlocked, as it would be without this.
HostFailure lock_exclusively(int fd) {
  for (int waited = 0;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return HostFailure::NONE;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return HostFailure::NONE;
    if (waited >= LOCK_WAIT_MS) return HostFailure::LOCKED;
    timespec pause{0, LOCK_POLL_MS * 1000L * 1000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
    waited += LOCK_POLL_MS;
  }
}

}  // namespace

PosixHostFiles::PosixHostFiles(const char* start_directory)
    : root_(::open(start_directory, O_PATH | O_DIRECTORY | O_CLOEXEC)), root_error_(root_ < 0 ? errno : 0) {}

PosixHostFiles::~PosixHostFiles() {
  if (root_ >= 0) ::close(root_);
}

HostOpened PosixHostFiles::open_for_output(Text dos_path) {
  if (root_ < 0) return failed(open_failure(root_error_));
  if (dos_path.substr(0, 3) != "C:\\") return failed(HostFailure::NO_SUCH_DRIVE);
  Text rest = dos_path.substr(3);
  if (rest.empty()) return failed(HostFailure::ACCESS_DENIED);  // the root directory itself
  int directory = root_;
  for (std::size_t separator = rest.find('\\'); separator != Text::npos; separator = rest.find('\\')) {
    int next = -1;
    HostFailure failure = enter_directory(directory, rest.substr(0, separator), next);
    if (directory != root_) ::close(directory);
    if (failure != HostFailure::NONE) return failed(failure);
    directory = next;
    rest.remove_prefix(separator + 1);
  }
  HostOpened result = open_entry(directory, rest);
  if (directory != root_) ::close(directory);
  return result;
}

HostFailure PosixHostFiles::truncate(HostHandle opened) {
  const int handle = static_cast<int>(opened);
  struct stat status;
  if (fstat(handle, &status) != 0) return HostFailure::DEVICE_FAILED;
  if (!S_ISREG(status.st_mode)) return HostFailure::NONE;  // devices and pipes have no length
  // Held until the close: the cut and every write are this run's alone.
  HostFailure locked = lock_exclusively(handle);
  if (locked != HostFailure::NONE) return locked;
  int result;
  do {
    result = ftruncate(handle, 0);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return HostFailure::NONE;
  if (errno == EIO) return HostFailure::DEVICE_FAILED;
  if (errno == EROFS || errno == ETXTBSY) return HostFailure::READ_ONLY_MEDIUM;
  return HostFailure::ACCESS_DENIED;
}

// Partial writes are continued; a write that takes nothing at all means the
// file takes no more (61) or the device failed (57).
HostFailure PosixHostFiles::write(HostHandle opened, Text bytes) {
  const int handle = static_cast<int>(opened);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t count = ::write(handle, bytes.data() + done, bytes.size() - done);
    if (count > 0) {
      done += static_cast<std::size_t>(count);
    } else if (count == 0) {
      return is_character_device(handle) ? HostFailure::DEVICE_FAILED : HostFailure::DISK_FULL;
    } else if (errno != EINTR) {
      return write_failure(handle, errno);
    }
  }
  return HostFailure::NONE;
}

// On Linux the descriptor is released even when close reports an error, so
// it is never closed twice; an interrupted close is a closed file.
HostFailure PosixHostFiles::close(HostHandle opened) {
  const int handle = static_cast<int>(opened);
  if (::close(handle) == 0 || errno == EINTR) return HostFailure::NONE;
  switch (errno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return HostFailure::DISK_FULL;
    default: return HostFailure::DEVICE_FAILED;
  }
}

// Linux names the file of a descriptor in /proc/self/fd, through the links
// and the folders as they are listed: the file's path less the start
// directory's is its name below it.
bool PosixHostFiles::listed_name(HostHandle opened, char* name, std::size_t size) {
  char root[PATH_MAX];
  char file[PATH_MAX];
  if (!path_of_descriptor(root_, root, sizeof root) ||
      !path_of_descriptor(static_cast<int>(opened), file, sizeof file)) {
    return false;
  }
  std::size_t length = std::strlen(root);
  if (length == 1) length = 0;  // the root directory "/": every path is below it
  if (std::strncmp(file, root, length) != 0 || file[length] != '/') return false;
  const char* below = file + length + 1;
  if (std::strlen(below) >= size) return false;
  std::strcpy(name, below);
  return true;
}

HostFiles& system_files() {
  static PosixHostFiles files(".");
  return files;
}

}  // namespace dorva

#include "platform/files/host_files_win32.h"

#include "platform/process/system_win32.h"
#include "platform/text/cp437.h"

namespace dorva {
namespace {

// Handles fit in 32 bits on 64-bit Windows (the system guarantees it so
// that they can pass between 32- and 64-bit processes); the seam keeps an int.
HANDLE handle_of(HostHandle handle) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle)); }

HostOpened failed(HostFailure failure) {
  HostOpened result;
  result.error = failure;
  return result;
}

// The dot entries and empty names would lead out of the named place. A name
// that ends in a blank or a point is one that Windows programs cannot open
// or remove (their paths lose the end), although the \\?\ path makes it.
bool bad_component(Text component) {
  if (component.empty() || component == "." || component == "..") return true;
  char last = component.back();
  return last == ' ' || last == '.';
}

// COM1 to COM9 and LPT1 to LPT9, with any extension, are the ports of
// Windows in every folder: the \\?\ path would make a file of that name,
// one that no Windows program then opens or removes.
bool reserved_device_name(Text component) {
  Text base = component.substr(0, component.find('.'));
  if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
  Text word = base.substr(0, 3);
  return word == "COM" || word == "LPT";
}

// Another run writes a practice file in a few milliseconds; a lock held for
// longer than this belongs to some other program, and the file is refused.
constexpr DWORD LOCK_WAIT_MS = 5000;
constexpr DWORD LOCK_POLL_MS = 10;

// An exclusive lock on the whole file, asked for without blocking and again
// every few milliseconds, so that a holder that never lets go ends in a
// report rather than a hang.
HostFailure lock_exclusively(HANDLE file) {
  for (DWORD waited = 0;; waited += LOCK_POLL_MS) {
    OVERLAPPED whole{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
      return HostFailure::NONE;
    }
    DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION) return host_failure_of(error, FileStep::WRITING);
    if (waited >= LOCK_WAIT_MS) return HostFailure::LOCKED;
    Sleep(LOCK_POLL_MS);
  }
}

wchar_t folded(wchar_t unit) { return unit >= L'a' && unit <= L'z' ? static_cast<wchar_t>(unit - L'a' + L'A') : unit; }

}  // namespace

HostFailure host_failure_of(std::uint32_t error, FileStep step) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return HostFailure::PATH_NOT_FOUND;
    case ERROR_ACCESS_DENIED: return HostFailure::ACCESS_DENIED;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return HostFailure::LOCKED;
    case ERROR_WRITE_PROTECT: return HostFailure::READ_ONLY_MEDIUM;
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_CANNOT_MAKE: return HostFailure::TOO_MANY_FILES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      // No room to create a directory entry is no room for more files.
      return step == FileStep::WRITING ? HostFailure::DISK_FULL : HostFailure::TOO_MANY_FILES;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_NAME:
    case ERROR_BUFFER_OVERFLOW: return HostFailure::BAD_NAME;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT: return HostFailure::DEVICE_FAILED;
    default: return HostFailure::ACCESS_DENIED;
  }
}

Win32HostFiles::Win32HostFiles(const wchar_t* start_directory) : path_{}, root_length_(0) {
  constexpr wchar_t LONG_PREFIX[] = L"\\\\?\\";
  constexpr wchar_t UNC_PREFIX[] = L"\\\\?\\UNC\\";
  wchar_t full[MAX_HOST_PATH];
  DWORD length = GetFullPathNameW(start_directory, MAX_HOST_PATH, full, nullptr);
  if (length == 0 || length >= MAX_HOST_PATH - 8) return;
  const wchar_t* rest = full;
  const wchar_t* prefix = LONG_PREFIX;
  if (full[0] == L'\\' && full[1] == L'\\') {
    if (full[2] == L'?' || full[2] == L'.') {
      prefix = L"";  // already a device path
    } else {
      prefix = UNC_PREFIX;  // \\server\share\dir as \\?\UNC\server\share\dir
      rest = full + 2;
    }
  }
  int at = 0;
  for (const wchar_t* p = prefix; *p != 0; ++p) path_[at++] = *p;
  for (const wchar_t* p = rest; *p != 0; ++p) path_[at++] = *p;
  if (path_[at - 1] != L'\\') path_[at++] = L'\\';
  path_[at] = 0;
  root_length_ = at;
}

// The file system finds an entry by its 8.3 short alias (APPU~DR2.TXT for
// "Appunti importanti.txt") and in any letter case (LEZÉ for lezé): the
// entry's own name must be the asked last component by the program's rules,
// a to z in either case and every other character as it is. The name is the
// one the directory lists for the path (the name of a symbolic link, not of
// its target, so that a link of the asked name is written through); the
// opened handle's name would be the target's under wine. A name the system
// cannot tell is taken as asked.
bool Win32HostFiles::own_name_matches(int component_at) {
  WIN32_FIND_DATAW listed;
  HANDLE search = FindFirstFileExW(path_, FindExInfoBasic, &listed, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return true;
  FindClose(search);
  const wchar_t* asked = path_ + component_at;
  int i = 0;
  for (; asked[i] != 0; ++i) {
    if (i >= MAX_PATH || folded(listed.cFileName[i]) != folded(asked[i])) return false;
  }
  return i < MAX_PATH && listed.cFileName[i] == 0;
}

HostOpened Win32HostFiles::open_for_output(Text dos_path) {
  if (!ready()) return failed(HostFailure::PATH_NOT_FOUND);
  if (dos_path.substr(0, 3) != "C:\\") return failed(HostFailure::NO_SUCH_DRIVE);
  Text rest = dos_path.substr(3);
  if (rest.empty()) return failed(HostFailure::ACCESS_DENIED);  // the root directory itself
  // Each component is checked; the separators stay backslashes.
  int at = root_length_;
  int component_at = at;  // where the last component starts
  for (;;) {
    component_at = at;
    std::size_t separator = rest.find('\\');
    Text component = rest.substr(0, separator);
    if (bad_component(component)) return failed(HostFailure::BAD_NAME);
    if (reserved_device_name(component)) return failed(HostFailure::RESERVED_NAME);
    for (char byte : component) {
      if (byte == '\0' || byte == '/') return failed(HostFailure::BAD_NAME);
      if (at >= MAX_HOST_PATH - 2) return failed(HostFailure::BAD_NAME);
      path_[at++] = static_cast<wchar_t>(cp437_character(static_cast<std::uint8_t>(byte)));
    }
    if (separator == Text::npos) break;
    path_[at++] = L'\\';
    rest.remove_prefix(separator + 1);
  }
  path_[at] = 0;

  // OPEN_ALWAYS keeps an existing file's content: the channel cuts it later.
  // Another run may open the file meanwhile: the lock of the cut keeps the
  // two writers apart, as on POSIX.
  HANDLE file = CreateFileW(path_, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failed(host_failure_of(GetLastError(), FileStep::OPENING));
  // Only a disk file is a file here. A read-only file is refused even where
  // the host lets its owner write it (an administrator, root under wine).
  BY_HANDLE_FILE_INFORMATION information;
  HostFailure refusal = HostFailure::NONE;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    refusal = HostFailure::ACCESS_DENIED;
  } else if (!GetFileInformationByHandle(file, &information)) {
    refusal = HostFailure::DEVICE_FAILED;
  } else if (information.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
    refusal = HostFailure::ACCESS_DENIED;
  }
  if (refusal == HostFailure::NONE && !own_name_matches(component_at)) refusal = HostFailure::NAME_TAKEN;
  if (refusal != HostFailure::NONE) {
    CloseHandle(file);
    return failed(refusal);
  }
  HostOpened result;
  result.handle = static_cast<HostHandle>(reinterpret_cast<std::intptr_t>(file));
  result.device = false;
  return result;
}

// The lock goes with the handle: the close gives it back.
HostFailure Win32HostFiles::truncate(HostHandle handle) {
  HANDLE file = handle_of(handle);
  HostFailure locked = lock_exclusively(file);
  if (locked != HostFailure::NONE) return locked;
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
    return host_failure_of(GetLastError(), FileStep::WRITING);
  }
  return HostFailure::NONE;
}

// A write that takes nothing at all means the file takes no more.
HostFailure Win32HostFiles::write(HostHandle handle, Text bytes) {
  HANDLE file = handle_of(handle);
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t left = bytes.size() - done;
    DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
      HostFailure failure = host_failure_of(GetLastError(), FileStep::WRITING);
      return failure == HostFailure::DISK_FULL || failure == HostFailure::DEVICE_FAILED ? failure
                                                                                        : HostFailure::ACCESS_DENIED;
    }
    if (written == 0) return HostFailure::DISK_FULL;
    done += written;
  }
  return HostFailure::NONE;
}

HostFailure Win32HostFiles::close(HostHandle handle) {
  if (CloseHandle(handle_of(handle))) return HostFailure::NONE;
  HostFailure failure = host_failure_of(GetLastError(), FileStep::WRITING);
  return failure == HostFailure::DISK_FULL ? failure : HostFailure::DEVICE_FAILED;
}

HostFiles& system_files() {
  static Win32HostFiles files(L".");
  return files;
}

}  // namespace dorva

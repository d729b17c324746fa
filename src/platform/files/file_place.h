// What a file named on a command line stands for before it is opened: a
// name that Windows keeps for a device, and which file a name ends at, so
// that an output never replaces one of the texts it was made from. The
// name rule is portable; file_place_posix.cc and file_place_win32.cc say
// whether it applies and find a file's identity.
#pragma once

#include <cstddef>

namespace dorva {

// Why a file could not be opened, read or written: the C library's error
// number (ENOENT, EACCES, EISDIR, ...), or one of these for what it has no
// number for.
inline constexpr int FILE_IN_USE = -1;       // another program holds it open (a Windows sharing violation)
inline constexpr int FILE_DEVICE_NAME = -2;  // a name Windows keeps for a device (COM1, aux.txt)

// The reason as one line of text, e.g. "No such file or directory".
void file_reason(int code, char* text, std::size_t size);

// How a name is used: a text read, or an output written.
enum class FileUse { READ, WRITE };

// Whether the last component of `path` is one of Windows' device names in
// any letter case, with any extension, and with blanks or a colon after
// the name, as Windows reads them: COM1 to COM9 and LPT1 to LPT9 (also
// with ¹ ² ³), AUX and PRN, and CON when read (written, it is the console,
// as /dev/tty is). NUL is no device to refuse: it reads as empty and takes
// what is written.
bool windows_device_name(const char* path, FileUse use);

// Whether this system refuses the name as a device: windows_device_name on
// Windows, where opening one waits for a device; never elsewhere.
bool device_name_refused(const char* path, FileUse use);

// What "-" stands for where a name is given: standard input for FILE and
// COPY, standard output for OUT.
enum class DashStream { INPUT, OUTPUT };

// Whether the two names end at the same existing regular file, through any
// links: the same device and inode, on Windows the same volume and file ID.
// false when either is missing, cannot be looked at, or is a folder, a
// device or a FIFO, which an output never replaces.
bool same_file(const char* first, DashStream first_dash, const char* second, DashStream second_dash);

}  // namespace dorva

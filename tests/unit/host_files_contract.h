// One table of cases for every HostFiles: the POSIX files, the Windows files
// (under wine) and the in-memory double that the unit tests and the fuzz
// targets use, so the double is held to what the real ones do. Each case sets
// up entries in a fresh start directory, writes one DOS path through open,
// truncate, write and close, and says what each system reports and which
// entry then holds the bytes; nothing else in the directory may change.
//
// Each system's test supplies a ContractPlace and runs check_host_file_case
// on every case of host_file_cases(). What only one system can set up (a
// read-only file for a user that is not root, a full disk, a character
// device) stays in that system's own tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/files/host_files.h"

namespace dorva {

enum class HostSystem : std::uint8_t { POSIX, WINDOWS };

// An entry of the start directory: its host name in UTF-8 with '/' between
// folders, and its content, or none for a directory.
struct ContractEntry {
  std::string name;
  bool directory = false;
  std::string content;
};

struct HostFileCase {
  const char* what;
  std::vector<ContractEntry> before;
  std::string dos_path;
  HostFailure on_posix;
  HostFailure on_windows;
  std::string written_as;  // with NONE: the host name that then holds the bytes
};

// A fresh start directory of one system's files.
struct ContractPlace {
  virtual ~ContractPlace() = default;
  virtual HostSystem system() const = 0;
  virtual void make(const ContractEntry& entry) = 0;
  virtual HostFiles& files() = 0;
  // Every entry below the start directory by host name: its content, or
  // "<dir>" for a directory.
  virtual std::map<std::string, std::string> entries() const = 0;
};

inline const std::vector<HostFileCase>& host_file_cases() {
  static const std::vector<HostFileCase> cases = {
      {"a file found in another letter case",
       {{"esame", false, "old content"}},
       "C:\\ESAME",
       HostFailure::NONE,
       HostFailure::NONE,
       "esame"},
      {"a new file takes the upper-case name", {}, "C:\\PROVA.TEX", HostFailure::NONE, HostFailure::NONE, "PROVA.TEX"},
      {"a folder found in another letter case",
       {{"esercizi", true, ""}},
       "C:\\ESERCIZI\\PROVA",
       HostFailure::NONE,
       HostFailure::NONE,
       "esercizi/PROVA"},
      {"a folder of that name",
       {{"ESAME", true, ""}},
       "C:\\ESAME",
       HostFailure::ACCESS_DENIED,
       HostFailure::ACCESS_DENIED,
       ""},
      {"the start directory itself", {}, "C:\\", HostFailure::ACCESS_DENIED, HostFailure::ACCESS_DENIED, ""},
      {"a missing folder", {}, "C:\\NOPE\\X", HostFailure::PATH_NOT_FOUND, HostFailure::PATH_NOT_FOUND, ""},
      {"a missing folder two deep",
       {},
       "C:\\NOPE\\DEEP\\X",
       HostFailure::PATH_NOT_FOUND,
       HostFailure::PATH_NOT_FOUND,
       ""},
      {"a file where a folder should be",
       {{"file", false, "keep"}},
       "C:\\FILE\\X",
       HostFailure::PATH_NOT_FOUND,
       HostFailure::PATH_NOT_FOUND,
       ""},
      {"a dot entry", {}, "C:\\..\\X", HostFailure::BAD_NAME, HostFailure::BAD_NAME, ""},
      {"another drive", {}, "D:\\X", HostFailure::NO_SUCH_DRIVE, HostFailure::NO_SUCH_DRIVE, ""},
      {"a name beyond ASCII, in code page 437", {}, "C:\\LEZ\x8A", HostFailure::NONE, HostFailure::NONE, "LEZ\xC3\xA8"},
      {"FFh, the no-break space",
       {},
       "C:\\A\xFF"
       "B",
       HostFailure::NONE,
       HostFailure::NONE,
       "A\xC2\xA0"
       "B"},
      // Windows keeps the ports' names for its devices and takes no name that
      // ends in a point; on POSIX they are ordinary names.
      {"a port's name", {}, "C:\\COM5", HostFailure::NONE, HostFailure::RESERVED_NAME, "COM5"},
      {"a port's name with an extension",
       {},
       "C:\\LPT4.TXT",
       HostFailure::NONE,
       HostFailure::RESERVED_NAME,
       "LPT4.TXT"},
      {"a name ending in a point", {}, "C:\\X.", HostFailure::NONE, HostFailure::BAD_NAME, "X."},
      {"a device name that Windows opens as a file",
       {},
       "C:\\CON.LOG",
       HostFailure::NONE,
       HostFailure::NONE,
       "CON.LOG"},
  };
  return cases;
}

// Opens, cuts, writes and closes through the host alone; the first failure.
inline HostFailure write_through(HostFiles& files, const std::string& dos_path, const std::string& bytes) {
  HostOpened opened = files.open_for_output(dos_path);
  if (opened.error != HostFailure::NONE) return opened.error;
  HostFailure failure = files.truncate(opened.handle);
  if (failure == HostFailure::NONE) failure = files.write(opened.handle, bytes);
  HostFailure closed = files.close(opened.handle);
  return failure != HostFailure::NONE ? failure : closed;
}

inline void check_host_file_case(ContractPlace& place, const HostFileCase& c) {
  SCOPED_TRACE(c.what);
  for (const ContractEntry& entry : c.before) place.make(entry);
  std::map<std::string, std::string> expected = place.entries();
  HostFailure failure = place.system() == HostSystem::POSIX ? c.on_posix : c.on_windows;
  EXPECT_EQ(write_through(place.files(), c.dos_path, "written"), failure) << c.dos_path;
  if (failure == HostFailure::NONE) expected[c.written_as] = "written";
  EXPECT_EQ(place.entries(), expected);
}

}  // namespace dorva

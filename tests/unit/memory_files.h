// Test doubles for the file channel: an in-memory HostFiles keyed by the
// normalised DOS path, with faults to switch on, and a Run whose console draws
// on an emulated screen only and whose end throws instead of exiting.
//
// The in-memory files model the POSIX files. By default every path is a file
// of its own, as the fuzz targets and the channel tests want; with
// `posix_look_up` a path is looked up as the POSIX files do (folders, an entry
// found in any letter case, the failures of a path), and the table of
// host_files_contract.h holds the double to what they report.
#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "memory_console.h"
#include "platform/files/host_files.h"
#include "services/run.h"

namespace dorva {

struct MemoryFile {
  std::string content;
  bool device = false;  // the host would call it a character device
};

struct MemoryFiles final : HostFiles {
  std::map<std::string, MemoryFile> files;         // by normalised path
  std::map<std::string, HostFailure> open_errors;  // paths that fail to open, and how
  std::vector<std::string> open_handles;           // handle -> path; "" once closed
  std::vector<std::size_t> write_sizes;            // every write call, in order
  int truncations = 0;
  HostFailure write_error = HostFailure::NONE;                     // when set, every write fails so, writing nothing
  std::size_t capacity = std::numeric_limits<std::size_t>::max();  // bytes the disk holds
  bool posix_look_up = false;                                      // look paths up as the POSIX files do
  std::set<std::string> folders;  // with posix_look_up: "C:\\name" of each folder, as made

  HostOpened open_for_output(Text dos_path) override {
    std::string path(dos_path);
    HostOpened result;
    if (auto error = open_errors.find(path); error != open_errors.end()) {
      result.error = error->second;
      return result;
    }
    if (posix_look_up) {
      result.error = look_up(path);
      if (result.error != HostFailure::NONE) return result;
    }
    result.device = files[path].device;
    result.handle = static_cast<HostHandle>(open_handles.size());
    open_handles.push_back(path);
    return result;
  }

  HostFailure truncate(HostHandle handle) override {
    MemoryFile& file = at(handle);
    if (!file.device) file.content.clear();
    ++truncations;
    return HostFailure::NONE;
  }

  // A full disk takes what fits, then reports 61.
  HostFailure write(HostHandle handle, Text bytes) override {
    write_sizes.push_back(bytes.size());
    if (write_error != HostFailure::NONE) return write_error;
    MemoryFile& file = at(handle);
    std::size_t used = used_bytes();
    std::size_t room = capacity > used ? capacity - used : 0;
    std::size_t count = bytes.size() < room ? bytes.size() : room;
    file.content.append(bytes.substr(0, count));
    return count < bytes.size() ? HostFailure::DISK_FULL : HostFailure::NONE;
  }

  HostFailure close(HostHandle handle) override {
    at(handle);
    open_handles[static_cast<std::size_t>(handle)].clear();
    return HostFailure::NONE;
  }

  int open_count() const {
    int count = 0;
    for (const std::string& path : open_handles) count += path.empty() ? 0 : 1;
    return count;
  }

  std::string content(const std::string& path) const { return files.at(path).content; }

 private:
  // a to z folded, as a DOS name meets a host entry of either case.
  static bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
      char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
      if (x != y) return false;
    }
    return true;
  }

  template <typename Names>
  static const std::string* find_name(const Names& names, const std::string& path) {
    for (const auto& entry : names) {
      const std::string& name = key_of(entry);
      if (same_name(name, path)) return &name;
    }
    return nullptr;
  }
  static const std::string& key_of(const std::string& name) { return name; }
  static const std::string& key_of(const std::pair<const std::string, MemoryFile>& entry) { return entry.first; }

  // The POSIX files' look-up of a DOS path: the drive, each folder in any
  // letter case, dot entries, and what the last name finds. An existing entry
  // keeps its own name: `path` becomes it.
  HostFailure look_up(std::string& path) const {
    if (path.size() < 3 || path.compare(0, 3, "C:\\") != 0) return HostFailure::NO_SUCH_DRIVE;
    if (path.size() == 3) return HostFailure::ACCESS_DENIED;
    std::string found = "C:";
    std::size_t start = 3;
    for (;;) {
      std::size_t end = path.find('\\', start);
      std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (name == "." || name == "..") return HostFailure::BAD_NAME;
      std::string wanted = found;
      wanted.append("\\").append(name);
      const std::string* folder = find_name(folders, wanted);
      const std::string* file = find_name(files, wanted);
      if (end == std::string::npos) {
        if (folder != nullptr) return HostFailure::ACCESS_DENIED;
        path = file != nullptr ? *file : wanted;
        return HostFailure::NONE;
      }
      if (folder == nullptr) return HostFailure::PATH_NOT_FOUND;
      found = *folder;
      start = end + 1;
    }
  }

  MemoryFile& at(HostHandle handle) {
    const std::string& path = open_handles.at(static_cast<std::size_t>(handle));
    if (path.empty()) throw std::logic_error("handle used after close");
    return files.at(path);
  }

  std::size_t used_bytes() const {
    std::size_t total = 0;
    for (const auto& [path, file] : files) total += file.content.size();
    return total;
  }
};

// What a test sees of the end of the program.
struct ProgramEnded {
  int status;
};

[[noreturn]] inline void throw_program_ended(Run&, int status) { throw ProgramEnded{status}; }

// A run together with the channel table and the console it points to.
struct TestRunWithChannels : Run {
  ChannelTable own_channels;
  MemoryConsole own_console{"", {.screen_output = true}};
  TestRunWithChannels() : Run() {  // Run() zeroes the rest
    channels = &own_channels;
    console_start(console, own_console);
  }
};

// A run with a console that shows nothing anywhere, files from `files`, and
// an end that throws ProgramEnded.
inline std::unique_ptr<TestRunWithChannels> make_test_run(HostFiles& files) {
  auto run = std::make_unique<TestRunWithChannels>();
  run->files = &files;
  run->finish = throw_program_ended;
  return run;
}

}  // namespace dorva

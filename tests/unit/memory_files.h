// Test doubles for the file channel: an in-memory HostFiles keyed by the
// normalised DOS path, with faults to switch on, and a Run whose console draws
// on an emulated screen only and whose end throws instead of exiting.
#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "memory_console.h"
#include "platform/host_files.h"
#include "services/run.h"

namespace dorva {

struct MemoryFile {
  std::string content;
  bool device = false;  // the host would call it a character device
};

struct MemoryFiles final : HostFiles {
  std::map<std::string, MemoryFile> files;  // by normalised path
  std::map<std::string, HostFailure> open_errors;  // paths that fail to open, and how
  std::vector<std::string> open_handles;     // handle -> path; "" once closed
  std::vector<std::size_t> write_sizes;      // every write call, in order
  int truncations = 0;
  HostFailure write_error = HostFailure::NONE;  // when set, every write fails so, writing nothing
  std::size_t capacity = std::numeric_limits<std::size_t>::max();  // bytes the disk holds

  HostOpened open_for_output(Text dos_path) override {
    std::string path(dos_path);
    HostOpened result;
    if (auto error = open_errors.find(path); error != open_errors.end()) {
      result.error = error->second;
      return result;
    }
    result.device = files[path].device;
    result.handle = static_cast<int>(open_handles.size());
    open_handles.push_back(path);
    return result;
  }

  HostFailure truncate(int handle) override {
    MemoryFile& file = at(handle);
    if (!file.device) file.content.clear();
    ++truncations;
    return HostFailure::NONE;
  }

  // A full disk takes what fits, then reports 61.
  HostFailure write(int handle, Text bytes) override {
    write_sizes.push_back(bytes.size());
    if (write_error != HostFailure::NONE) return write_error;
    MemoryFile& file = at(handle);
    std::size_t used = used_bytes();
    std::size_t room = capacity > used ? capacity - used : 0;
    std::size_t count = bytes.size() < room ? bytes.size() : room;
    file.content.append(bytes.substr(0, count));
    return count < bytes.size() ? HostFailure::DISK_FULL : HostFailure::NONE;
  }

  HostFailure close(int handle) override {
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
  MemoryFile& at(int handle) {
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

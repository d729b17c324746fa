#include "memory_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host_files_contract.h"
#include "platform/text/cp437.h"

namespace dorva {
namespace {

// The in-memory files that the unit tests and the fuzz targets use, held to
// the table the POSIX files meet: host names are the UTF-8 form of the DOS
// names, as on POSIX.
class MemoryPlace final : public ContractPlace {
 public:
  MemoryPlace() { files_.posix_look_up = true; }

  HostSystem system() const override { return HostSystem::POSIX; }

  void make(const ContractEntry& entry) override {
    std::string path = "C:\\" + entry.name;
    for (char& byte : path) byte = byte == '/' ? '\\' : byte;
    if (entry.directory) files_.folders.insert(path);
    else files_.files[path].content = entry.content;
  }

  HostFiles& files() override { return files_; }

  std::map<std::string, std::string> entries() const override {
    std::map<std::string, std::string> found;
    for (const std::string& folder : files_.folders) found[host_name(folder)] = "<dir>";
    for (const auto& [path, file] : files_.files) found[host_name(path)] = file.content;
    return found;
  }

 private:
  static std::string host_name(const std::string& dos_path) {
    std::string name;
    for (char byte : dos_path.substr(3)) {
      if (byte == '\\') name += '/';
      else if (static_cast<std::uint8_t>(byte) < 0x80) name += byte;
      else name.append(cp437_character_utf8(static_cast<std::uint8_t>(byte)));
    }
    return name;
  }

  MemoryFiles files_;
};

TEST(MemoryFilesContract, EveryCaseOfTheTableAsOnPosix) {
  for (const HostFileCase& c : host_file_cases()) {
    MemoryPlace place;
    check_host_file_case(place, c);
  }
}

}  // namespace
}  // namespace dorva

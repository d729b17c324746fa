/*
 * Checks how paths are tied to files: which names Windows keeps for devices, and when two paths
 * lead to one file. Device names are a plain table, each asked about once for reading and once for
 * writing. The file checks share a fixture that builds a scratch folder before each test and
 * removes it afterwards. One of them points stdin at a scratch file, since a dash stands for a
 * standard stream.
 */
#include "platform/files/file_place.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace dorva {
namespace {

namespace fs = std::filesystem;

struct NameCase {
  const char* path;
  bool when_read;
  bool when_written;
};

TEST(FilePlace, WindowsDeviceNamesInAnyCaseWithAnyExtensionAndInAnyFolder) {
  // Folders, a drive prefix, an extension and a trailing space or colon are looked past, so "prn
  // .log" is still PRN. Only the last part of the path counts: "aux\ESAME" is a plain file. The
  // bytes C2 B9 are a superscript one, which Windows takes as a port digit; C2 B4 is an accent.
  const NameCase cases[] = {
      {"COM1", true, true},        {"com9", true, true},
      {"Lpt3.txt", true, true},    {"aux.txt", true, true},
      {"PRN", true, true},         {"prn .log", true, true},
      {"COM1:", true, true},       {"dir\\sub/AUX.wav", true, true},
      {"C:lpt1", true, true},      {"COM\xC2\xB9", true, true},
      {"con", true, false},        {"CON.txt", true, false},
      {"nul", false, false},       {"COM0", false, false},
      {"COM10", false, false},     {"LPT", false, false},
      {"auxiliary", false, false}, {"xaux.txt", false, false},
      {"com1x.txt", false, false}, {"aux\\ESAME", false, false},
      {"-", false, false},         {"COM\xC2\xB4", false, false},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(windows_device_name(c.path, FileUse::READ), c.when_read) << c.path;
    EXPECT_EQ(windows_device_name(c.path, FileUse::WRITE), c.when_written) << c.path;
  }
}

class FilePlaceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's, so tests of this fixture do not share files.
    folder_ = fs::temp_directory_path() /
              ("dorva-file-place-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_ / "sub");
    std::ofstream(folder_ / "one") << "one";
    std::ofstream(folder_ / "other") << "one";
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string at(const char* name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

TEST_F(FilePlaceFiles, TheSameFileByAnyNameAndNeverTwoFilesOrAMissingOne) {
  std::string one = at("one");
  // The folder "sub" must exist, or POSIX could not resolve this path.
  std::string again = at("sub/../one");
  EXPECT_TRUE(same_file(one.c_str(), DashStream::OUTPUT, again.c_str(), DashStream::INPUT));
  // Alike in their bytes, yet two files.
  EXPECT_FALSE(same_file(one.c_str(), DashStream::OUTPUT, at("other").c_str(), DashStream::INPUT));
  EXPECT_FALSE(same_file(at("missing").c_str(), DashStream::OUTPUT, at("missing").c_str(), DashStream::INPUT));
  // A folder is never replaced, whatever its names.
  EXPECT_FALSE(same_file(at("sub").c_str(), DashStream::OUTPUT, at("sub/.").c_str(), DashStream::INPUT));
}

TEST_F(FilePlaceFiles, DashIsTheStandardStreamOfItsUse) {
  std::string one = at("one");
  // From here "-" as input is the file "one", while "-" as output is still stdout, so swapping the
  // roles below gives false.
  ASSERT_NE(std::freopen(one.c_str(), "rb", stdin), nullptr);
  EXPECT_TRUE(same_file(one.c_str(), DashStream::OUTPUT, "-", DashStream::INPUT));
  EXPECT_FALSE(same_file("-", DashStream::OUTPUT, one.c_str(), DashStream::INPUT));
  // Let go of the file, which Windows would not remove while it is open.
  std::fclose(stdin);
}

}  // namespace
}  // namespace dorva

/*
 * Checks, on Windows, what reading and replacing a file do while another handle holds it open with
 * no sharing. The fixture writes a small file and locks it before each test, then unlocks and
 * deletes it afterwards. One test tries both ways of reading, the other opens, writes and commits
 * a replacement; both expect the same reason in words.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/input_file.h"
#include "platform/files/output_file.h"
#include "platform/process/system_win32.h"

namespace dorva {
namespace {

namespace fs = std::filesystem;

// A file that another program holds as a spreadsheet or an editor does:
// open, shared with nobody.
class InputFileHeld : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("dorva-held-" + std::string(test_name()));
    fs::create_directories(folder_);
    path_ = (folder_ / "held.txt").string();
    std::ofstream(path_) << "PARIS";
    // Share mode 0 makes later opens fail until this handle is closed. The stream above is a
    // temporary, closed at the end of its statement; still open, it would make this call fail.
    holder_ = CreateFileW((folder_ / "held.txt").wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder_, INVALID_HANDLE_VALUE);
  }
  void TearDown() override {
    // The handle goes first, since Windows will not delete a file held without delete sharing.
    CloseHandle(holder_);
    fs::remove_all(folder_);
  }
  static const char* test_name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

  fs::path folder_;
  std::string path_;
  HANDLE holder_ = INVALID_HANDLE_VALUE;
};

TEST_F(InputFileHeld, ReadingSaysTheFileIsInUseRatherThanNoPermission) {
  std::uint8_t buffer[64];
  std::size_t length = 0;
  WholeFileRead read = read_whole_file(path_.c_str(), buffer, sizeof buffer, length);
  EXPECT_FALSE(read.ok);
  EXPECT_STREQ(read.reason, "in use by another program");
  std::FILE* stream = nullptr;
  char error[120] = "";
  EXPECT_EQ(input_file_open(path_.c_str(), &stream, error, sizeof error), InputOpen::unreadable);
  EXPECT_STREQ(error, "in use by another program");
}

TEST_F(InputFileHeld, ReplacingItSaysItIsInUseAndLeavesItAsItWas) {
  static OutputFile out;
  char error[120] = "";
  ASSERT_TRUE(output_file_open(out, path_.c_str(), error, sizeof error)) << error;
  std::fputs("RIFF", out.stream);
  EXPECT_FALSE(output_file_commit(out, error, sizeof error));
  EXPECT_STREQ(error, "in use by another program");
  // The lock would also keep the check below from reading the file.
  CloseHandle(holder_);
  holder_ = INVALID_HANDLE_VALUE;
  std::ifstream kept(path_);
  std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "PARIS");
  // One entry means the failed commit left no second file beside held.txt.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 1);
}

}  // namespace
}  // namespace dorva

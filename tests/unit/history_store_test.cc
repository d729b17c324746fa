/*
 * Checks the history file on a real disk: appending from several threads at once, reading the end
 * of a file that is longer than the buffer, and reading when no file exists. The fixture gives
 * each test its own empty directory and a path to a history file that does not exist yet;
 * append_history_line creates it on first use.
 */
#include "platform/history_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace dorva {
namespace {

namespace fs = std::filesystem;

// A history file of its own in the temporary directory, removed afterwards.
class HistoryStore : public ::testing::Test {
 protected:
  fs::path directory;
  HistoryPath where{};

  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    directory = fs::temp_directory_path() / (std::string("dorva_history_") + test->name() + "_" +
                                             std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())));
    // A run that was broken off never reached TearDown, and its old lines would upset the counts
    // and the test that expects no file.
    fs::remove_all(directory);
    fs::create_directories(directory);
    std::snprintf(where.path, sizeof where.path, "%s", (directory / "history.tsv").string().c_str());
    where.ok = true;
  }

  void TearDown() override { fs::remove_all(directory); }

  std::string content() const {
    std::ifstream in(directory / "history.tsv", std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

// Lines appended from several writers at once all arrive, each whole: none
// lands over another.
TEST_F(HistoryStore, AppendsAtOnceKeepEveryLine) {
  constexpr int WRITERS = 6;
  constexpr int LINES = 80;
  std::vector<std::thread> writers;
  writers.reserve(WRITERS);
  // Each thread touches only its own element and the vector never grows, so the counters need no
  // lock.
  std::vector<int> failures(WRITERS, 0);
  for (int writer = 0; writer < WRITERS; ++writer) {
    // The writer number is captured by value because the loop changes it while the threads run.
    writers.emplace_back([&, writer] {
      for (int n = 0; n < LINES; ++n) {
        std::string line = "writer " + std::to_string(writer) + " line " + std::to_string(n) + "\t" +
                           std::string(40, static_cast<char>('a' + writer)) + "\n";
        char reason[160] = "";
        if (!append_history_line(where, line, reason, sizeof reason)) ++failures[writer];
      }
    });
  }
  // The threads must be done before the file is read and before the vectors they refer to go away.
  for (auto& writer : writers) writer.join();
  for (int writer = 0; writer < WRITERS; ++writer) EXPECT_EQ(failures[writer], 0) << "writer " << writer;

  std::set<std::string> seen;
  std::istringstream lines(content());
  for (std::string line; std::getline(lines, line);) {
    auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    // The 40 filler bytes show up a line that was cut short or run into another.
    EXPECT_EQ(line.size() - tab - 1, 40u) << line;
    EXPECT_TRUE(seen.insert(line.substr(0, tab)).second) << "twice: " << line;
  }
  // 6 * 80 = 480 different lines; with the check for repeats above, a lost line shows here as a
  // smaller count.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(WRITERS * LINES));
}

// A history longer than the buffer is read from its end, and said to be cut.
TEST_F(HistoryStore, ReadsTheLastBytesOfALongHistory) {
  char reason[160] = "";
  ASSERT_TRUE(append_history_line(where, "first line\n", reason, sizeof reason)) << reason;
  ASSERT_TRUE(append_history_line(where, "second\n", reason, sizeof reason)) << reason;
  // The file holds 11 + 7 = 18 bytes, so a buffer of 10 skips the first 8, "first li". The cut
  // falls inside a line, and a caller has to expect a partial one at the start.
  char buffer[10];
  std::size_t length = 0;
  bool cut = false;
  ASSERT_TRUE(read_history(where, buffer, sizeof buffer, length, cut));
  EXPECT_TRUE(cut);
  EXPECT_EQ(std::string(buffer, length), "ne\nsecond\n");

  char whole[64];
  ASSERT_TRUE(read_history(where, whole, sizeof whole, length, cut));
  EXPECT_FALSE(cut);
  EXPECT_EQ(std::string(whole, length), "first line\nsecond\n");
}

TEST_F(HistoryStore, NoFileIsNoHistory) {
  char buffer[16];
  // Starts at a value other than zero, so that the check below proves read_history cleared it.
  std::size_t length = 7;
  bool cut = true;
  EXPECT_FALSE(read_history(where, buffer, sizeof buffer, length, cut));
  EXPECT_EQ(length, 0u);
}

}  // namespace
}  // namespace dorva

/*
 * Runs practice files through open, slot by slot writing and close against an in-memory file
 * system, then compares the resulting bytes. The fixture's helper drives all 48 slots for the
 * layout tests, while the column and path tests make the calls themselves. Content is read only
 * after the close, which ends the last line.
 */
#include "generation/practice_file.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "memory_files.h"
#include "services/file_channel.h"

namespace dorva {
namespace {

static_assert(std::is_same_v<decltype(PracticeFile::column), float>);

class PracticeFileLayout : public ::testing::Test {
 protected:
  MemoryFiles files;
  // Declared after files because members are built in declaration order and make_test_run needs
  // files to exist already.
  std::unique_ptr<TestRunWithChannels> run = make_test_run(files);

  // Writes a whole practice file with the group that `group_of` gives each slot.
  template <typename GroupOf>
  std::string written_file(GroupOf group_of) {
    PracticeFile file;
    open_practice_file(*run, file, DEFAULT_FILE_NAME);
    for (int slot = 0; slot < TOTAL_GROUPS; ++slot) {
      std::string group = group_of(slot);
      if (!group.empty()) write_group(*run, group);
      // Called for an empty group too, since the slot's space and the line count come from here
      // and not from write_group.
      end_slot(*run, file);
    }
    close_practice_file(*run);
    return files.content("C:\\ESAME");
  }
};

TEST_F(PracticeFileLayout, FortyEightGroupsOfFiveAre317BytesInElevenLines) {
  std::string file = written_file([](int slot) { return std::string(5, static_cast<char>('A' + slot % 26)); });
  std::string expected = " VVVVV \r\n";
  for (int slot = 0; slot < 48; ++slot) {
    expected += std::string(5, static_cast<char>('A' + slot % 26)) + " ";
    if (slot % 5 == 4) expected += "\r\n";
  }
  expected += "\r\n";
  EXPECT_EQ(file.size(), 317u);
  EXPECT_EQ(file, expected);
  EXPECT_EQ(file.substr(0, 9), " VVVVV \r\n");
  EXPECT_EQ(file.substr(9, 32), "AAAAA BBBBB CCCCC DDDDD EEEEE \r\n");
  EXPECT_EQ(file.substr(297), "TTTTT UUUUU VVVVV \r\n");
  EXPECT_EQ(file.find('\x1a'), std::string::npos);
  // One write of the full size shows that the bytes are held back until the close, which adds the
  // final break.
  EXPECT_EQ(files.write_sizes, (std::vector<std::size_t>{317}));
  EXPECT_FALSE(channel_is_open(*run->channels, PRACTICE_CHANNEL));
}

TEST_F(PracticeFileLayout, EveryLineBreakIsCrLf) {
  std::string file = written_file([](int slot) { return std::string(2 + slot % 8, 'X'); });
  int lines = 0;
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] == '\n') {
      // Stops the test before i - 1 could wrap around at index 0.
      ASSERT_GT(i, 0u);
      EXPECT_EQ(file[i - 1], '\r');
      ++lines;
    } else if (file[i] == '\r') {
      ASSERT_LT(i + 1, file.size());
      EXPECT_EQ(file[i + 1], '\n');
    }
  }
  EXPECT_EQ(lines, 11);
  std::size_t group_bytes = 0;
  for (int slot = 0; slot < 48; ++slot) group_bytes += 2 + slot % 8;
  // 77 is the size with all slots empty; the lengths 2 to 9 recur six times and add 264.
  EXPECT_EQ(file.size(), 77 + group_bytes);
}

TEST_F(PracticeFileLayout, EmptySlotsStillTakeTheirSpaceAndPlace) {
  std::string file = written_file([](int) { return std::string(); });
  std::string expected = " VVVVV \r\n";
  for (int line = 0; line < 9; ++line) expected += "     \r\n";
  expected += "   \r\n";
  EXPECT_EQ(file.size(), 77u);
  EXPECT_EQ(file, expected);
}

TEST_F(PracticeFileLayout, TheColumnCounterCountsSlotsOnTheLine) {
  PracticeFile file;
  // A stale count, to show that opening resets it.
  file.column = 3.0f;
  open_practice_file(*run, file, "esame");
  EXPECT_EQ(file.column, 0.0f);
  // The fifth slot wraps the count to 0 as its line ends, and the sixth starts the next line at 1.
  const float expected[] = {1.0f, 2.0f, 3.0f, 4.0f, 0.0f, 1.0f};
  for (float value : expected) {
    end_slot(*run, file);
    EXPECT_EQ(file.column, value);
  }
  close_practice_file(*run);
  EXPECT_EQ(files.content("C:\\ESAME"), " VVVVV \r\n     \r\n \r\n");
}

// The closing prompt of a start from the desktop's menu offers to copy the
// file just written: the run keeps its path when it is a file of the host,
// and nothing for a device, which no copy could read back.
TEST(PracticeFileCopyOffer, TheRunKeepsThePathOfAFileOfTheHostOnly) {
  struct Case {
    const char* answer;
    const char* kept;
  };
  // Kept paths are in upper case from the root, with the extension cut to three characters.
  const Case cases[] = {{"esame", "C:\\ESAME"}, {"prova.text", "C:\\PROVA.TEX"}, {"nul", ""}, {"con", ""}};
  for (const Case& c : cases) {
    MemoryFiles files;
    std::unique_ptr<TestRunWithChannels> run = make_test_run(files);
    PracticeFile file;
    open_practice_file(*run, file, c.answer);
    close_practice_file(*run);
    EXPECT_EQ(run->practice_file.text(), c.kept) << c.answer;
    EXPECT_STREQ(run->practice_listed_name, "") << c.answer << ": the memory files tell no listed name";
  }
}

}  // namespace
}  // namespace dorva

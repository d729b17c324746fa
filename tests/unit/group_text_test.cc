/*
 * Checks that the group texts made straight from a seed equal, byte for byte, the files the
 * interactive modes write. A seed is a time of day in hundredths of a second, so the dialogue side
 * runs a mode on in-memory files with a clock fixed at the seed's time. The direct side writes
 * into a fixed buffer and must not fill it. Other tests pin down the layout, the mix of digit and
 * letter groups, the effect of the seed and what happens when the buffer is too small.
 */
#include "generation/group_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fixed_clock.h"
#include "generation/exam_mode.h"
#include "generation/learning_mode.h"
#include "generation/random_mode.h"
#include "memory_files.h"

namespace dorva {
namespace {

enum class Mode { EXAM, LEARNING, RANDOM };

// The file the dialogue's mode writes with the clock standing at `time`,
// given the answers after the menu.
std::string dialogue_file(Mode mode, const std::string& answers, TimeOfDay time) {
  MemoryFiles files;
  FixedClock clock(time);
  auto run = make_test_run(files);
  run->own_console.input = answers;
  run->clock = &clock;
  if (mode == Mode::EXAM) run_exam_mode(*run);
  if (mode == Mode::LEARNING) run_learning_mode(*run);
  if (mode == Mode::RANDOM) run_random_mode(*run);
  // A mode must leave exactly one file. The check does not stop the test, so the next line still
  // guards against taking the first of none.
  EXPECT_EQ(files.files.size(), 1u);
  return files.files.empty() ? "" : files.files.begin()->second.content;
}

// The writer is aimed at the array beside it, so a Made must stay where it was built: a copy's
// writer would still point at the first one's bytes. The string from text() is a copy and outlives
// both.
struct Made {
  char bytes[GROUP_TEXT_CAPACITY];
  TextOut out{bytes, sizeof bytes};
  std::string text() const { return std::string(out.text()); }
};

std::string exam_text(std::int16_t digit_groups, std::uint32_t seed) {
  Made made;
  write_exam_groups(made.out, digit_groups, seed);
  EXPECT_FALSE(made.out.full);
  return made.text();
}

std::string learning_text(Text signs, std::uint32_t seed) {
  Made made;
  write_learning_groups(made.out, signs, seed);
  EXPECT_FALSE(made.out.full);
  return made.text();
}

std::string random_text(std::uint32_t seed) {
  Made made;
  write_random_groups(made.out, seed);
  EXPECT_FALSE(made.out.full);
  return made.text();
}

// Times spread over the day, both ends included: 4500017 is 12:30:00.17 and 1234567 is 3:25:45.67.
constexpr std::uint32_t SEEDS[] = {0, 4320000, 4500017, 8639999, 1234567};

TEST(GroupTextSeed, StandsForHundredthsOfTheDay) {
  TimeOfDay noon = seed_time(4320000);
  EXPECT_EQ(noon.hours, 12);
  EXPECT_EQ(noon.minutes + noon.seconds + noon.hundredths, 0);
  TimeOfDay late = seed_time(8639999);
  EXPECT_EQ(late.hours, 23);
  EXPECT_EQ(late.minutes, 59);
  EXPECT_EQ(late.seconds, 59);
  EXPECT_EQ(late.hundredths, 99);
  // One day has 8640000 hundredths, and a seed past it wraps round. The 6123 left over are 61.23
  // seconds, hence 0:01:01.23.
  TimeOfDay wrapped = seed_time(8640000 + 6123);
  EXPECT_EQ(wrapped.hours, 0);
  EXPECT_EQ(wrapped.minutes, 1);
  EXPECT_EQ(wrapped.seconds, 1);
  EXPECT_EQ(wrapped.hundredths, 23);
}

TEST(GroupTextDialogue, ExamIsTheFileTheModeWritesAtTheSeedsTime) {
  // A text has 48 slots, so 49 and -3 are out of range; both sides must treat them alike too.
  const std::int16_t counts[] = {0, 1, 2, 8, 26, 48, 49, -3};
  for (std::uint32_t seed : SEEDS) {
    for (std::int16_t n : counts) {
      std::string answers("\n");
      answers.append(std::to_string(n)).append("\n");
      EXPECT_EQ(exam_text(n, seed), dialogue_file(Mode::EXAM, answers, seed_time(seed))) << seed << " " << n;
    }
  }
}

TEST(GroupTextDialogue, LearningAndRandomAreTheFilesTheModesWrite) {
  const char* sets[] = {"", "anrvc", "E", "abcdefghijklmnopqrstuvwxyz0123456789"};
  for (std::uint32_t seed : SEEDS) {
    for (const char* set : sets) {
      std::string answers("\n");
      answers.append(set).append("\n");
      EXPECT_EQ(learning_text(set, seed), dialogue_file(Mode::LEARNING, answers, seed_time(seed))) << seed << set;
    }
    EXPECT_EQ(random_text(seed), dialogue_file(Mode::RANDOM, "\n", seed_time(seed))) << seed;
  }
}

// The slots of a text in order: D for five digits, L for five letters.
std::string slot_kinds(const std::string& text) {
  std::string kinds;
  std::size_t at = text.find("\r\n") + 2;
  while (at < text.size()) {
    std::size_t end = text.find_first_of(" \r", at);
    // No group starts here: step over one space, or over both bytes of a line end. For "ABCDE
    // 12345 \r\n" after the header the result is "LD".
    if (end == at) {
      at += text[at] == ' ' ? 1 : 2;
      continue;
    }
    std::string group = text.substr(at, end - at);
    bool digits = group.find_first_not_of("0123456789") == std::string::npos;
    bool letters = group.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
    kinds += group.size() == 5 && digits ? 'D' : group.size() == 5 && letters ? 'L' : '?';
    at = end;
  }
  return kinds;
}

TEST(GroupTextLayout, HeaderFiveSlotsALineAndCrLf) {
  std::string text = exam_text(8, 4320000);
  // The header takes 9 bytes. A full line is five groups of 5 letters or digits, each with a
  // space, and a line end: 32 bytes. Nine of those and a last line of three groups, 20 bytes, give
  // 9 + 288 + 20 = 317.
  ASSERT_EQ(text.size(), 317u);
  EXPECT_EQ(text.substr(0, 9), " VVVVV \r\n");
  // Nine full lines of five slots, then three slots and the closing line end.
  std::size_t at = 9;
  for (int line = 0; line < 9; ++line, at += 32) EXPECT_EQ(text.substr(at + 29, 3), " \r\n") << line;
  // The loop has left the position at 297, the start of the last line; its three groups take 18
  // bytes, so the last space is at offset 17.
  EXPECT_EQ(text.substr(at + 17), " \r\n");
  // Groups of other lengths break the lines after the same slots.
  std::string random = random_text(99);
  EXPECT_EQ(random.substr(random.size() - 3), " \r\n");
  // One line end for the header and ten for the lines of slots.
  EXPECT_EQ(std::count(random.begin(), random.end(), '\n'), 11);
  EXPECT_EQ(std::count(random.begin(), random.end(), '\r'), 11);
}

TEST(GroupTextExam, DigitGroupsAmongFiveLetterGroups) {
  for (std::uint32_t seed : SEEDS) {
    std::string kinds = slot_kinds(exam_text(8, seed));
    ASSERT_EQ(kinds.size(), 48u) << seed;
    auto digits = std::count(kinds.begin(), kinds.end(), 'D');
    // The number asked for is an upper limit: for 8, anything from 1 to 8 digit groups is
    // accepted.
    EXPECT_GE(digits, 1) << kinds;
    EXPECT_LE(digits, 8) << kinds;
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'L'), 48 - digits) << kinds;
    // Even when all 48 slots are asked for, the last one stays letters. With one asked for, the
    // first 47 slots must be letters, and the last is left unchecked.
    EXPECT_EQ(slot_kinds(exam_text(48, seed)), std::string(47, 'D') + "L");
    EXPECT_EQ(slot_kinds(exam_text(1, seed)).substr(0, 47), std::string(47, 'L'));
  }
}

TEST(GroupTextSeed, SameSeedSameTextOtherSeedOtherText) {
  EXPECT_EQ(exam_text(8, 777), exam_text(8, 777));
  EXPECT_NE(exam_text(8, 777), exam_text(8, 778));
  EXPECT_EQ(learning_text("ANRVC", 5), learning_text("anrvc", 5));
  EXPECT_NE(learning_text("ANRVC", 5), learning_text("ANRVC", 6));
  EXPECT_NE(random_text(5), random_text(6));
}

TEST(GroupTextBuffer, TooSmallABufferIsFullNotOverrun) {
  char bytes[40] = {};
  // The writer is told of 20 bytes only, so this mark sits just past its end and shows any write
  // beyond it.
  bytes[20] = 'x';
  TextOut out{bytes, 20};
  write_random_groups(out, 3);
  EXPECT_TRUE(out.full);
  EXPECT_LE(out.length, 20u);
  EXPECT_EQ(bytes[20], 'x');
}

}  // namespace
}  // namespace dorva

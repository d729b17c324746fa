/*
 * Drives the file channels against a host kept in memory, which records the size of each write,
 * the truncations and the content of its files. Bytes for an ordinary file gather in a 512-byte
 * buffer and go out when a further byte needs the room or when the channel closes. A failed call
 * ends the program by an exception, whose status the fixture hands back to the test. Each test
 * gets its own host and run, so nothing carries over from one to the next.
 */
#include "services/file_channel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "memory_files.h"
#include "services/run_steps.h"

namespace dorva {
namespace {

class FileChannel : public ::testing::Test {
 protected:
  // Declared before the run that is built on it, so it is destroyed after it.
  MemoryFiles files;
  std::unique_ptr<TestRunWithChannels> run = make_test_run(files);

  // The status the program ended with, or -1 when it went on.
  template <typename Step>
  int ending_of(Step step) {
    // Only the end of the program is caught; another exception goes on to GoogleTest and fails the
    // test.
    try {
      step();
    } catch (const ProgramEnded& ended) {
      return ended.status;
    }
    return -1;
  }
};

// The letters repeat every 26 bytes, which does not divide 512: the second block starts with S, so
// a block lost, repeated or swapped shows in the content.
std::string bytes_of(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('A' + i % 26);
  return text;
}

TEST(FileChannelTable, DefaultAndAllZeroTablesHaveEveryChannelClosed) {
  auto table = std::make_unique<ChannelTable>();
  auto zeroed = std::make_unique<ChannelTable>();
  std::memset(static_cast<void*>(zeroed.get()), 0xff, sizeof(ChannelTable));
  std::memset(static_cast<void*>(zeroed.get()), 0, sizeof(ChannelTable));
  // The range goes past the table on both sides: a number that names no channel must read as
  // closed too.
  for (int channel = 0; channel <= CHANNEL_COUNT + 1; ++channel) {
    EXPECT_FALSE(channel_is_open(*table, channel)) << channel;
    EXPECT_FALSE(channel_is_open(*zeroed, channel)) << channel;
  }
}

TEST_F(FileChannel, BytesWaitInTheBufferAndReachTheHostInWholeBlocks) {
  std::string data = bytes_of(1100);
  open_channel_or_end(*run, "esame", 1);
  channel_write_text_or_end(*run, 1, data.substr(0, 512));
  EXPECT_TRUE(files.write_sizes.empty());  // full, but written only when the next byte comes
  channel_write_text_or_end(*run, 1, data.substr(512, 300));
  // The buffer holds 300 bytes here. The other 288 and the CR LF make 590: one block of 512 goes
  // out and 78 bytes wait for the close.
  channel_write_line_or_end(*run, 1, data.substr(812));
  EXPECT_EQ(files.write_sizes, (std::vector<std::size_t>{512, 512}));
  close_channel_or_end(*run, 1);
  EXPECT_EQ(files.write_sizes, (std::vector<std::size_t>{512, 512, 78}));
  EXPECT_EQ(files.content("C:\\ESAME"), data + "\r\n");
  EXPECT_FALSE(channel_is_open(*run->channels, 1));
  EXPECT_EQ(files.open_count(), 0);
}

TEST_F(FileChannel, ASmallFileIsOneWriteAtClose) {
  open_channel_or_end(*run, "esame", 1);
  for (int i = 0; i < 30; ++i) channel_write_text_or_end(*run, 1, "ABCDEFGHIJ");
  channel_write_line_or_end(*run, 1, "xyzabcdefghijkl");
  EXPECT_TRUE(files.write_sizes.empty());
  close_channel_or_end(*run, 1);
  // 30 times 10 characters, 15 more and the CR LF: 317 bytes, less than a block.
  EXPECT_EQ(files.write_sizes, (std::vector<std::size_t>{317}));
}

// The three new bytes fit the buffer, so the host file is not touched before the close, which
// truncates it and then writes them.
TEST_F(FileChannel, AnExistingFileKeepsItsContentUntilItsFirstBlock) {
  files.files["C:\\ESAME"].content = bytes_of(2000);
  open_channel_or_end(*run, "esame", 1);
  channel_write_text_or_end(*run, 1, "new");
  EXPECT_EQ(files.content("C:\\ESAME"), bytes_of(2000));
  EXPECT_EQ(files.truncations, 0);
  close_channel_or_end(*run, 1);
  EXPECT_EQ(files.truncations, 1);
  EXPECT_EQ(files.content("C:\\ESAME"), "new");
}

// With no block to write, the close must still truncate, or the old content would stay; it makes
// no write of zero bytes.
TEST_F(FileChannel, OpeningAndClosingAtOnceLeavesAnEmptyFile) {
  files.files["C:\\ESAME"].content = "old content";
  open_channel_or_end(*run, "ESAME", 1);
  close_channel_or_end(*run, 1);
  EXPECT_EQ(files.content("C:\\ESAME"), "");
  EXPECT_TRUE(files.write_sizes.empty());
}

TEST_F(FileChannel, TheTruncationComesJustBeforeTheFirstBlockAndOnlyOnce) {
  files.files["C:\\ESAME"].content = "old";
  open_channel_or_end(*run, "esame", 1);
  // Byte 513 pushes the first block out. A second truncation at the close would lose those 512
  // bytes and leave only the last one.
  channel_write_text_or_end(*run, 1, bytes_of(513));
  EXPECT_EQ(files.truncations, 1);
  EXPECT_EQ(files.content("C:\\ESAME"), bytes_of(512));
  close_channel_or_end(*run, 1);
  EXPECT_EQ(files.truncations, 1);
  EXPECT_EQ(files.content("C:\\ESAME"), bytes_of(513));
}

// A report ends the program, and the end closes every channel: each refusal
// starts again from channel 1 holding ESAME.
TEST_F(FileChannel, OneFileOnOneChannelAtATime) {
  open_channel_or_end(*run, "esame", 1);
  EXPECT_EQ(ending_of([&] { open_channel_or_end(*run, "other", 1); }), ERROR_FILE_ALREADY_OPEN);
  // All five spellings lead to C:\ESAME, so the comparison must be of resolved names and not of
  // the text given.
  for (const char* same : {"esame", "ESAME", ".\\ESAME", "c:\\esame", "sub\\..\\esame"}) {
    open_channel_or_end(*run, "esame", 1);
    EXPECT_EQ(ending_of([&] { open_channel_or_end(*run, same, 2); }), ERROR_FILE_ALREADY_OPEN) << same;
    EXPECT_FALSE(channel_is_open(*run->channels, 2)) << same;
  }
  // Two files may be open at once, even when one name begins with the other.
  open_channel_or_end(*run, "esame", 1);
  open_channel_or_end(*run, "esame2", 2);
  EXPECT_TRUE(channel_is_open(*run->channels, 1));
  EXPECT_TRUE(channel_is_open(*run->channels, 2));
}

TEST_F(FileChannel, NameErrorsComeBeforeTheHostIsAsked) {
  // A named pair, not a structured binding: clang 14 does not let a lambda
  // capture a binding's names.
  struct Case {
    Text name;
    int code;
  };
  for (const Case& refused : {Case{"", 52}, {"a+b", 64}, {"D:X", 68}, {"PIPE:", 68}, {"prn", 68}}) {
    EXPECT_EQ(ending_of([&] { open_channel_or_end(*run, refused.name, 1); }), refused.code) << refused.name;
  }
  EXPECT_TRUE(files.open_handles.empty());
  EXPECT_FALSE(channel_is_open(*run->channels, 1));
}

// The old content must survive a refused open, and the channel must stay free. The numbers 0 and
// 256 lie outside the channels and are refused as bad numbers.
TEST_F(FileChannel, AFailedOpenLeavesNoChannelAndTheFileAsItWas) {
  files.files["C:\\ESAME"].content = "old";
  files.open_errors["C:\\ESAME"] = HostFailure::ACCESS_DENIED;
  EXPECT_EQ(ending_of([&] { open_channel_or_end(*run, "esame", 1); }), ERROR_PATH_ACCESS);
  EXPECT_FALSE(channel_is_open(*run->channels, 1));
  EXPECT_EQ(files.content("C:\\ESAME"), "old");
  EXPECT_EQ(ending_of([&] { open_channel_or_end(*run, "esame", 0); }), ERROR_BAD_FILE_NAME_OR_NUMBER);
  EXPECT_EQ(ending_of([&] { open_channel_or_end(*run, "esame", 256); }), ERROR_BAD_FILE_NAME_OR_NUMBER);
}

TEST_F(FileChannel, ADiskFullInMidFileClosesItWithTheBytesThatFitted) {
  std::string data = bytes_of(1100);
  files.capacity = 600;
  open_channel_or_end(*run, "esame", 1);
  channel_write_text_or_end(*run, 1, data.substr(0, 1000));
  // The first call wrote 512 bytes and left 488 waiting. The 25th byte of this one forces out the
  // second block, of which only 88 bytes fit in the 600.
  EXPECT_EQ(ending_of([&] { channel_write_text_or_end(*run, 1, data.substr(1000)); }), ERROR_DISK_FULL);
  EXPECT_EQ(files.content("C:\\ESAME"), data.substr(0, 600));
  EXPECT_FALSE(channel_is_open(*run->channels, 1));
  EXPECT_EQ(files.open_count(), 0);
  // Closing again must not send the rest of the failed block: the host still counts two writes.
  close_all_channels(channels_of(*run));
  EXPECT_EQ(files.write_sizes.size(), 2u);
}

TEST_F(FileChannel, ADiskFullAtCloseKeepsTheBytesThatFitted) {
  files.capacity = 100;
  open_channel_or_end(*run, "esame", 1);
  channel_write_text_or_end(*run, 1, bytes_of(317));
  // All 317 bytes were still in the buffer, so the full disk is met only here. The channel and its
  // handle are released all the same.
  EXPECT_EQ(ending_of([&] { close_channel_or_end(*run, 1); }), ERROR_DISK_FULL);
  EXPECT_EQ(files.content("C:\\ESAME"), bytes_of(100));
  EXPECT_FALSE(channel_is_open(*run->channels, 1));
  EXPECT_EQ(files.open_count(), 0);
}

TEST_F(FileChannel, AnotherWriteFailureIsNotRetriedWhenTheEndCloses) {
  open_channel_or_end(*run, "esame", 1);
  files.write_error = HostFailure::DEVICE_FAILED;
  EXPECT_EQ(ending_of([&] { channel_write_text_or_end(*run, 1, bytes_of(600)); }), ERROR_DEVICE_IO);
  close_all_channels(channels_of(*run));
  EXPECT_FALSE(channel_is_open(*run->channels, 1));
  EXPECT_EQ(files.open_count(), 0);
  // The host records the failed attempt as well, so a single entry shows that neither the end nor
  // the second closing tried the block again.
  EXPECT_EQ(files.write_sizes, (std::vector<std::size_t>{512}));
}

// Closing accepts a channel that is not open and even a number out of range, while writing to a
// closed channel ends the program. The second close must not truncate again, as that would empty
// the file just written.
TEST_F(FileChannel, ClosingWhatIsNotOpenDoesNothing) {
  close_channel_or_end(*run, 1);
  close_channel_or_end(*run, 0);
  close_channel_or_end(*run, 300);
  open_channel_or_end(*run, "esame", 1);
  close_channel_or_end(*run, 1);
  close_channel_or_end(*run, 1);
  EXPECT_EQ(files.truncations, 1);
  EXPECT_EQ(ending_of([&] { channel_write_text_or_end(*run, 1, "x"); }), ERROR_BAD_FILE_NAME_OR_NUMBER);
}

TEST_F(FileChannel, TheEndOfTheProgramWritesOutEveryOpenChannel) {
  files.files["C:\\B"].content = "old";
  open_channel_or_end(*run, "a", 1);
  // Nothing is written to this channel, yet closing it at the end empties the old file, just as a
  // close by number does.
  open_channel_or_end(*run, "b", 7);
  channel_write_text_or_end(*run, 1, "one");
  close_all_channels(channels_of(*run));
  EXPECT_EQ(files.content("C:\\A"), "one");
  EXPECT_EQ(files.content("C:\\B"), "");
  EXPECT_FALSE(channel_is_open(*run->channels, 1));
  EXPECT_FALSE(channel_is_open(*run->channels, 7));
  EXPECT_EQ(files.open_count(), 0);
}

TEST_F(FileChannel, AHostDeviceGetsEveryByteAtOnceButNo1Ah) {
  files.files["C:\\PRINTER"].device = true;
  open_channel_or_end(*run, "printer", 1);
  // The literal is split because c and d are hexadecimal digits and would be read as part of the
  // \x1a escape.
  channel_write_text_or_end(*run, 1,
                            "ab\x1a"
                            "cd\x1a\x1a");
  channel_write_line_or_end(*run, 1, "\x1a");
  // Each 1Ah is dropped and splits the bytes around it: "ab", "cd" and the CR LF are three writes,
  // and a run of 1Ah alone makes none.
  EXPECT_EQ(files.write_sizes, (std::vector<std::size_t>{2, 2, 2}));
  close_channel_or_end(*run, 1);
  EXPECT_EQ(files.content("C:\\PRINTER"), "abcd\r\n");
  EXPECT_EQ(files.truncations, 0);
}

// The device is known by its name even behind a directory and with an extension. The 2000 bytes
// would fill several blocks, so a buffer passed on to the host would show.
TEST_F(FileChannel, NulTakesEverythingAndTheHostSeesNothing) {
  open_channel_or_end(*run, "sub\\nul.txt", 1);
  channel_write_line_or_end(*run, 1, bytes_of(2000));
  close_channel_or_end(*run, 1);
  EXPECT_TRUE(files.open_handles.empty());
  EXPECT_FALSE(channel_is_open(*run->channels, 1));
}

}  // namespace
}  // namespace dorva

#include "marking/progress_json.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

TEST(ProgressJson, TheJsonHasBothSpeedsAndTheVerdict) {
  static Progress progress;
  read_progress(
      "2027-01-02T12:02:00\tESAME\t10\t240\t24\t24\t0\t0\t\t30\t12\tfail\n"
      "2027-11-30T18:00:00\tRANDOM\t-\t200\t2\t2\t0\t0\t\n",
      progress);
  static char json[1 << 14];
  TextOut out{json, sizeof json};
  write_progress_json(progress, out);
  std::string text(out.text());
  EXPECT_NE(text.find("{\"when\":\"2027-01-02T12:02:00\",\"file\":\"ESAME\",\"wpm\":10,\"character_wpm\":30,"
                      "\"characters\":240,\"errors\":24,\"max_errors\":12,\"passed\":false}"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("{\"when\":\"2027-11-30T18:00:00\",\"file\":\"RANDOM\",\"wpm\":null,\"character_wpm\":null,"
                      "\"characters\":200,\"errors\":2,\"max_errors\":10,\"passed\":true}"),
            std::string::npos)
      << text;
}

// A file name with quotes and backslashes, and a sign '"', stay valid JSON
// strings; their other characters go out in UTF-8 as they are.
TEST(ProgressJson, NamesAndSignsAreEscaped) {
  static Progress progress;
  std::string signs = "\":20:5 \\:20:4 \xC3\x88:20:3";
  read_progress("2027-01-02T12:02:00\tC:\\a \"b\"\xC3\xA8\t10\t60\t12\t12\t0\t0\t" + signs + "\n", progress);
  ASSERT_EQ(progress.marks, 1);
  static char json[1 << 14];
  TextOut out{json, sizeof json};
  write_progress_json(progress, out);
  std::string text(out.text());
  EXPECT_NE(text.find("\"file\":\"C:\\\\a \\\"b\\\"\xC3\xA8\""), std::string::npos) << text;
  EXPECT_NE(text.find("{\"character\":\"\\\"\",\"sent\":20,\"errors\":5"), std::string::npos) << text;
  // '\\' has no Morse code: left out of the progress as it is of the sound.
  EXPECT_EQ(text.find("{\"character\":\"\\\\\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"learning_set\":\"\\\"\xC3\x88\"}\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace dorva

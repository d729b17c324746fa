#include "marking/progress_json.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

TEST(ProgressJson, TheJsonHasBothSpeedsAndTheVerdict) {
  static Progress progress;
  read_progress(
      "2027-01-02T12:02:00\tESAME\t10\t240\t24\t24\t0\t0\t\t30\t12\tfail\n"
      "2027-11-30T18:00:00\tRANDOM\t-\t200\t2\t2\t0\t0\t\n"
      "2027-12-01T18:00:00\tESAME\t8\t240\t14\t14\t0\t0\t\t8\t12\tpass\t-\tit\n"
      "2027-12-02T18:00:00\tESAME\t8\t240\t30\t30\t0\t0\t\t8\t12\tfail\t-\tit\n",
      progress);
  static char json[1 << 14];
  TextOut out{json, sizeof json};
  write_progress_json(progress, out);
  std::string text(out.text());
  EXPECT_NE(text.find("{\"when\":\"2027-01-02T12:02:00\",\"file\":\"ESAME\",\"wpm\":10,\"character_wpm\":30,"
                      "\"characters\":240,\"errors\":24,\"max_errors\":12,\"passed\":false,\"rule\":null}"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("{\"when\":\"2027-11-30T18:00:00\",\"file\":\"RANDOM\",\"wpm\":null,\"character_wpm\":null,"
                      "\"characters\":200,\"errors\":2,\"max_errors\":10,\"passed\":true,\"rule\":null}"),
            std::string::npos)
      << text;
  // A mark by a test's rule has the rule's verdict, and the tests their tally.
  EXPECT_NE(text.find("\"errors\":14,\"max_errors\":12,\"passed\":true,\"rule\":\"it\"}"), std::string::npos) << text;
  EXPECT_NE(text.find("\"tests\":[{\"rule\":\"it\",\"taken\":2,\"passed\":1}]"), std::string::npos) << text;
}

// Marks heard through the band's conditions bring the totals by band; a
// history without any leaves them out.
TEST(ProgressJson, TheBandsTotalsComeWithMarksHeardThroughTheBand) {
  static Progress progress;
  static char json[1 << 14];
  read_progress(
      "2027-01-02T12:02:00\tESAME\t20\t240\t12\t12\t0\t0\t\t20\t12\tpass\t-\n"
      "2027-01-04T12:02:00\tESAME\t20\t240\t24\t24\t0\t0\t\t20\t12\tfail\tseed:5,snr:12,band:500\n",
      progress);
  TextOut out{json, sizeof json};
  write_progress_json(progress, out);
  EXPECT_NE(std::string(out.text())
                .find(",\"by_band\":[{\"band\":\"clean\",\"marks\":1,\"characters\":240,\"errors\":12},"
                      "{\"band\":\"snr_10_to_19\",\"marks\":1,\"characters\":240,\"errors\":24}],"),
            std::string::npos)
      << out.text();
  read_progress("2027-01-02T12:02:00\tESAME\t20\t240\t12\t12\t0\t0\t\t20\t12\tpass\t-\n", progress);
  out = TextOut{json, sizeof json};
  write_progress_json(progress, out);
  EXPECT_EQ(std::string(out.text()).find("by_band"), std::string::npos);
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

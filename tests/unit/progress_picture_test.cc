#include "marking/progress_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

// Columns of a line of UTF-8.
std::size_t columns_of(const std::string& line) {
  std::size_t columns = 0;
  for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return columns;
}

// The picture's dates read as day and month to an Italian; each of the
// last marks shows its speeds, its verdict, and its bar crossed by the line
// of its allowance; no line is wider than 80 columns.
TEST(ProgressPicture, ThePictureShowsDatesSpeedsVerdictsAndTheAllowance) {
  static Progress progress;
  std::string history =
      "2027-01-02T12:02:00\tESAME\t10\t240\t24\t24\t0\t0\t\t30\t12\tfail\n"  // 10 %, twice the allowance
      "2027-02-01T09:15:00\tlezione3\t20\t100\t5\t5\t0\t0\t\t20\t5\tpass\n"  // 5 %, at the allowance
      "2027-11-30T18:00:00\tRANDOM\t15\t200\t2\t2\t0\t0\t\n"                 // dorva 1.0.0's line
      "2027-12-01T07:00:00\tcopia.txt\t-\t240\t13\t13\t0\t0\t\t-\t20\tpass\n";
  read_progress(history, progress);
  ASSERT_EQ(progress.marks, 4);
  static char picture[1 << 14];
  for (bool blocks : {false, true}) {
    TextOut out{picture, sizeof picture};
    write_progress_picture(progress, blocks, out);
    ASSERT_FALSE(out.full);
    std::string text(out.text());
    EXPECT_NE(text.find("Progressi: 4 correzioni dal 2 gennaio 2027\n"), std::string::npos) << text;
    // The scale's top is the worst mark, 10 %, over 28 columns.
    const char* lines[] = {
        " 2 gen 12:02 ESAME      30/10  10,0 % NON superata ##############|#############\n",
        " 1 feb 09:15 lezione3      20   5,0 % superata     ##############|\n",
        "30 nov 18:00 RANDOM        15   1,0 % superata     ###           |\n",
        " 1 dic 07:00 copia.txt      -   5,4 % superata     ###############        |\n",
    };
    const char* block_lines[] = {
        " 2 gen 12:02 ESAME      30/10  10,0 % NON superata ██████████████│█████████████\n",
        " 1 feb 09:15 lezione3      20   5,0 % superata     ██████████████│\n",
        "30 nov 18:00 RANDOM        15   1,0 % superata     ██▊           │\n",
        " 1 dic 07:00 copia.txt      -   5,4 % superata     ███████████████        │\n",
    };
    for (const char* line : blocks ? block_lines : lines) {
      EXPECT_NE(text.find(std::string("\n") + line), std::string::npos) << line << text;
    }
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      EXPECT_LE(columns_of(text.substr(start, end - start)), 80u) << text.substr(start, end - start);
    }
  }
}

// The breakdown by the band's conditions shows the bands that have marks,
// and only in a history with a mark heard through the band.
TEST(ProgressPicture, TheErrorsAreBrokenDownByTheBandsConditions) {
  static Progress progress;
  static char picture[1 << 14];
  read_progress(
      "2027-01-02T12:02:00\tESAME\t20\t240\t12\t12\t0\t0\t\t20\t12\tpass\t-\n"
      "2027-01-04T12:02:00\tESAME\t20\t240\t24\t24\t0\t0\t\t20\t12\tfail\tseed:5,snr:-5,band:500\n",
      progress);
  TextOut out{picture, sizeof picture};
  write_progress_picture(progress, false, out);
  std::string text(out.text());
  EXPECT_NE(text.find("\nErrori secondo le condizioni della banda (errori in %, correzioni):\n"
                      "  nota pulita                5,0 %     1 ####################\n"
                      "  SNR sotto 0 dB            10,0 %     1 ########################################\n\n"),
            std::string::npos)
      << text;
  read_progress("2027-01-02T12:02:00\tESAME\t20\t240\t12\t12\t0\t0\t\t20\t12\tpass\t-\n", progress);
  out = TextOut{picture, sizeof picture};
  write_progress_picture(progress, false, out);
  EXPECT_EQ(std::string(out.text()).find("condizioni della banda"), std::string::npos);
}

// The marks by a test's rule are tallied on a line of their own, each rule
// once, in the table's order; a rule no dorva knows is not tallied.
TEST(ProgressPicture, MockTestsHaveTheirOwnLine) {
  static Progress progress;
  std::string history =
      "2027-12-01T07:00:00\tESAME\t8\t240\t13\t13\t0\t0\t\t8\t12\tpass\t-\tit\n"
      "2027-12-02T07:00:00\tNZ\t5\t200\t5\t5\t0\t0\t\t5\t10\tfail\t-\tnzart\n"
      "2027-12-03T07:00:00\tESAME\t8\t240\t30\t30\t0\t0\t\t8\t12\tfail\t-\tit\n"
      "2027-12-04T07:00:00\tESAME\t8\t240\t3\t3\t0\t0\t\t8\t12\tpass\t-\tvhf\n";
  read_progress(history, progress);
  static char picture[1 << 14];
  TextOut out{picture, sizeof picture};
  write_progress_picture(progress, false, out);
  std::string text(out.text());
  EXPECT_NE(text.find("\nProve d'esame (superate/sostenute): it 1/2, nzart 0/1\n"), std::string::npos) << text;
  read_progress("2027-12-01T07:00:00\tESAME\t8\t240\t13\t13\t0\t0\t\t8\t12\tpass\n", progress);
  out = TextOut{picture, sizeof picture};
  write_progress_picture(progress, false, out);
  EXPECT_EQ(std::string(out.text()).find("Prove"), std::string::npos);
}

// A prosign is shown as it is written, a space before its rate.
TEST(ProgressPicture, AProsignIsShownAsWritten) {
  static Progress progress;
  read_progress("2027-01-02T12:02:00\tESAME\t10\t60\t30\t30\t0\t0\t\xEE\x80\x80:30:20 H:30:10\t30\t12\tfail\n",
                progress);
  static char picture[1 << 14];
  TextOut out{picture, sizeof picture};
  write_progress_picture(progress, false, out);
  std::string text(out.text());
  EXPECT_NE(text.find("\n  <SK> 66,7 % "), std::string::npos) << text;
  EXPECT_NE(text.find("\n  H   33,3 % "), std::string::npos) << text;
}

}  // namespace
}  // namespace dorva

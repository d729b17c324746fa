#include "marking/text_out.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

std::string name_end(const std::string& name, int columns) {
  char bytes[4096];
  TextOut out{bytes, sizeof bytes};
  put_shown_name_end(out, name, columns);
  EXPECT_FALSE(out.full);
  return std::string(out.text());
}

TEST(TextOut, SignsTakeTheColumnsATerminalGivesThem) {
  struct Case {
    char32_t sign;
    int columns;
  } cases[] = {
      {U'A', 1},   {U'è', 1},    {U'Ω', 1},    {U'ж', 1},   {0x0301, 0}, {0x05B4, 0}, {0x200B, 0},
      {0x200D, 0}, {0xFE0F, 0},  {0x1161, 0},  {U'日', 2},  {U'の', 2},  {0xAC00, 2}, {0xFF21, 2},
      {0x3000, 2}, {0x1F600, 2}, {0x20000, 2}, {0x2603, 1}, {0xFF61, 1}, {0xE9, 1},   {0x2026, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sign_columns(c.sign), c.columns) << std::hex << static_cast<unsigned>(c.sign);
  }
}

// A name too long for its room loses its start, never its end: the file's
// own name stays, and the whole fits the columns given.
TEST(TextOut, ANameCutFromItsStartKeepsItsEnd) {
  struct Case {
    const char* name;
    int columns;
    const char* shown;
  } cases[] = {
      {"ESAME", 10, "ESAME"},
      {"ESAME", 5, "ESAME"},
      {"ESAME", 4, "…AME"},
      {"C:\\una cartella\\ESAME", 15, "…cartella\\ESAME"},
      {"C:\\una cartella\\ESAME", 1, "…"},
      {"C:\\una cartella\\ESAME", 0, ""},
      // Wide characters count two columns; one that does not fit whole goes.
      {"日本語のファイル", 16, "日本語のファイル"},
      {"日本語のファイル", 7, "…ァイル"},
      {"日本語のファイル", 6, "…イル"},
      // A combining mark goes with the character it stands on.
      {"cafe\u0301", 4, "cafe\u0301"},
      {"cafe\u0301", 3, "…fe\u0301"},
      {"AB\u0301CD", 3, "…CD"},
      // Control characters and bytes that are not UTF-8 show as '?'.
      {"a\x01"
       "b\xff",
       4, "a?b?"},
      {"ab\x01"
       "cd",
       4, "…?cd"},
  };
  for (const Case& c : cases) EXPECT_EQ(name_end(c.name, c.columns), c.shown) << c.name << " in " << c.columns;
  EXPECT_EQ(shown_columns("日本語\u0301 x\x01"), 9);
}

// Marks of no width take no column but bytes: they are bounded too.
TEST(TextOut, ANameOfMarksWithNoWidthIsBoundedByItsBytes) {
  std::string name;
  for (int i = 0; i < 1000; ++i) name += "\u0301";
  name += "ESAME";
  std::string shown = name_end(name, 10);
  EXPECT_LE(shown.size(), 80u);
  EXPECT_EQ(shown.substr(shown.size() - 5), "ESAME");
  EXPECT_EQ(shown.rfind("…", 0), 0u);
}

}  // namespace
}  // namespace dorva

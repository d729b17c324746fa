/*
 * Checks, with a real Windows file lock, that a history which exists but cannot be opened is told
 * apart from one that can be read. The same file is read twice, first while a handle denies all
 * sharing and then after that handle is closed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/history_store.h"
#include "platform/process/system_win32.h"

namespace dorva {
namespace {

namespace fs = std::filesystem;

// The test looks only at the result, so the pieces are dropped and the reader argument can be
// null.
void ignore(void*, std::string_view) {}

// A history that another program holds open without sharing it (as a
// spreadsheet does) is trouble, said so, never an empty history.
TEST(HistoryStoreOnWindows, AHistoryHeldByAnotherProgramIsTrouble) {
  fs::path directory = fs::temp_directory_path() / "dorva_history_held";
  // The folder's name is fixed, so leftovers of a broken-off run are cleared first.
  fs::remove_all(directory);
  fs::create_directories(directory);
  fs::path file = directory / "history.tsv";
  // The unnamed stream closes at the end of this statement; still open, it could make the
  // exclusive open below fail.
  std::ofstream(file, std::ios::binary) << "2026-12-25T18:30:00\tESAME\t-\t240\t12\t12\t0\t0\tA:1:0\n";
  HistoryPath where{};
  where.ok = true;
  std::snprintf(where.path, sizeof where.path, "%s", file.string().c_str());

  // A share mode of 0 makes other opens fail until the handle is closed.
  HANDLE held = CreateFileW(file.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  char buffer[64];
  char reason[160] = "";
  EXPECT_EQ(read_history(where, buffer, sizeof buffer, ignore, nullptr, reason, sizeof reason), HistoryRead::TROUBLE);
  EXPECT_STREQ(reason, "another program holds it open; close it there");
  CloseHandle(held);

  EXPECT_EQ(read_history(where, buffer, sizeof buffer, ignore, nullptr, reason, sizeof reason), HistoryRead::READ);
  fs::remove_all(directory);
}

}  // namespace
}  // namespace dorva

#include "platform/files/host_files_win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "host_files_contract.h"
#include "memory_files.h"
#include "platform/process/system_win32.h"
#include "services/file_channel.h"
#include "services/run_steps.h"

namespace dorva {
namespace {

namespace fs = std::filesystem;

// A fresh start directory for each test, removed afterwards. The test looks
// at the files through the \\?\ form of its path, as dorva opens them: by
// its ordinary path, a file named COM1 would be the serial port.
class HostDirectory : public ::testing::Test {
 protected:
  fs::path start;  // the start directory as the program is given it
  fs::path root;   // the same as a \\?\ path, for the test's own look

  void SetUp() override {
    start = fs::temp_directory_path() /
            ("dorva_files_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++made));
    root = L"\\\\?\\" + start.wstring();
    fs::create_directories(root);
  }

  void TearDown() override {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(root);
  }

  std::unique_ptr<Win32HostFiles> host() const {
    auto files = std::make_unique<Win32HostFiles>(start.c_str());
    EXPECT_TRUE(files->ready());
    return files;
  }

  void put(const fs::path& name, const std::string& content) {
    std::ofstream(root / name, std::ios::binary) << content;
  }

  std::string get(const fs::path& name) const {
    std::ifstream in(root / name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // Every entry below the root, by its exact name, with its content.
  std::map<std::wstring, std::string> snapshot() const {
    std::map<std::wstring, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      std::wstring name = entry.path().wstring().substr(root.wstring().size() + 1);
      entries[name] = entry.is_regular_file() ? get(name) : "<dir>";
    }
    return entries;
  }

  // Opens, cuts, writes and closes through the host alone; the first failure.
  HostFailure host_write(const std::string& dos_path, const std::string& bytes) {
    auto files = host();
    HostOpened opened = files->open_for_output(dos_path);
    if (opened.error != HostFailure::NONE) return opened.error;
    HostFailure failure = files->truncate(opened.handle);
    if (failure == HostFailure::NONE) failure = files->write(opened.handle, bytes);
    HostFailure closed = files->close(opened.handle);
    return failure != HostFailure::NONE ? failure : closed;
  }

  static inline int made = 0;
};

using HostFilesOnWindows = HostDirectory;

TEST_F(HostFilesOnWindows, AnExistingFileIsFoundInAnyLetterCaseAndCutOnlyWhenAsked) {
  put("esame", "old content");
  fs::create_directory(root / "esercizi");
  auto files = host();
  HostOpened opened = files->open_for_output("C:\\ESAME");
  ASSERT_EQ(opened.error, HostFailure::NONE);
  EXPECT_FALSE(opened.device);
  EXPECT_EQ(get("esame"), "old content");  // not cut by the open
  EXPECT_EQ(files->truncate(opened.handle), HostFailure::NONE);
  EXPECT_EQ(files->write(opened.handle, "new"), HostFailure::NONE);
  EXPECT_EQ(files->close(opened.handle), HostFailure::NONE);
  EXPECT_EQ(host_write("C:\\ESERCIZI\\PROVA", "x"), HostFailure::NONE);
  auto entries = snapshot();
  EXPECT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[L"esame"], "new");  // the name keeps its letter case
  EXPECT_EQ(entries[L"esercizi\\PROVA"], "x");
}

// Under wine, a name such as CON.LOG opened by its ordinary path reaches the
// console; by its \\?\ path it is a file. The ports' names COM1 to COM9 and
// LPT1 to LPT9 are refused, in every folder and with any extension, and so is
// a name ending in a blank or a point: Windows programs could not open them.
TEST_F(HostFilesOnWindows, DeviceNamesInADirectoryAreOrdinaryFilesButThePortsAreRefused) {
  fs::create_directory(root / "sub");
  const std::pair<const char*, HostFailure> cases[] = {
      {"C:\\CON.LOG", HostFailure::NONE},
      {"C:\\NUL.TXT", HostFailure::NONE},
      {"C:\\AUX", HostFailure::NONE},
      {"C:\\PRN", HostFailure::NONE},
      {"C:\\COM0", HostFailure::NONE},
      {"C:\\COM10", HostFailure::NONE},
      {"C:\\LPTX", HostFailure::NONE},
      {"C:\\COM1", HostFailure::RESERVED_NAME},
      {"C:\\COM5", HostFailure::RESERVED_NAME},
      {"C:\\LPT4.TXT", HostFailure::RESERVED_NAME},
      {"C:\\LPT9.X", HostFailure::RESERVED_NAME},
      {"C:\\SUB\\COM9.X", HostFailure::RESERVED_NAME},
      {"C:\\COM7\\X", HostFailure::RESERVED_NAME},
      {"C:\\X ", HostFailure::BAD_NAME},
      {"C:\\X. ", HostFailure::BAD_NAME},
      {"C:\\X.", HostFailure::BAD_NAME},
      {"C:\\SUB \\X", HostFailure::BAD_NAME},
      {"C:\\A B", HostFailure::NONE},
  };
  for (auto [name, failure] : cases) EXPECT_EQ(host_write(name, name), failure) << name;
  auto entries = snapshot();
  EXPECT_EQ(entries.size(), 9u);  // sub and the eight files
  EXPECT_EQ(entries[L"CON.LOG"], "C:\\CON.LOG");
  EXPECT_EQ(entries[L"A B"], "C:\\A B");
}

// The cut takes the whole file for this run until the close: another handle
// (another run) cannot lock it meanwhile, and can once it is closed.
TEST_F(HostFilesOnWindows, TheCutLocksTheFileUntilTheClose) {
  put("ESAME", "old");
  auto files = host();
  HostOpened opened = files->open_for_output("C:\\ESAME");
  ASSERT_EQ(opened.error, HostFailure::NONE);
  HANDLE other = CreateFileW((root / "ESAME").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  auto try_lock = [other] {
    OVERLAPPED whole{};
    if (!LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
      return false;
    }
    OVERLAPPED again{};
    UnlockFileEx(other, 0, MAXDWORD, MAXDWORD, &again);
    return true;
  };
  EXPECT_TRUE(try_lock()) << "locked before the cut";
  ASSERT_EQ(files->truncate(opened.handle), HostFailure::NONE);
  EXPECT_FALSE(try_lock());
  EXPECT_EQ(files->write(opened.handle, "new"), HostFailure::NONE);
  EXPECT_FALSE(try_lock()) << "unlocked before the close";
  EXPECT_EQ(files->close(opened.handle), HostFailure::NONE);
  EXPECT_TRUE(try_lock());
  CloseHandle(other);
  EXPECT_EQ(get("ESAME"), "new");
}

// The file system answers to a short alias and folds more than a to z; an
// entry found so is called otherwise than asked and is left alone. A link of
// the asked name is written through.
TEST_F(HostFilesOnWindows, AnEntryThatOnlyAnswersToTheNameIsLeftAlone) {
  struct Case {
    const wchar_t* existing;
    const char* dos_path;
    HostFailure failure;
  } cases[] = {
      {L"Appunti importanti.txt", "C:\\APPU~DR2.TXT", HostFailure::NAME_TAKEN},  // its 8.3 alias
      {L"LEZ\u00C9", "C:\\LEZ\x82", HostFailure::NAME_TAKEN},                    // E acute is not e acute
      {L"lez\u00E9", "C:\\LEZ\x82", HostFailure::NONE},                          // l, e, z fold; e acute is itself
      {L"esame", "C:\\ESAME", HostFailure::NONE},
  };
  for (const Case& c : cases) {
    fs::path start_here = root / std::to_wstring(&c - cases);
    fs::create_directory(start_here);
    std::ofstream(start_here / c.existing, std::ios::binary) << "old";
    Win32HostFiles files((start / std::to_wstring(&c - cases)).c_str());
    HostOpened opened = files.open_for_output(c.dos_path);
    EXPECT_EQ(opened.error, c.failure) << c.dos_path;
    if (opened.error == HostFailure::NONE) {
      EXPECT_EQ(files.truncate(opened.handle), HostFailure::NONE);
      EXPECT_EQ(files.close(opened.handle), HostFailure::NONE);
    }
    std::ifstream kept(start_here / c.existing, std::ios::binary);
    std::string content;
    kept >> content;
    EXPECT_EQ(content, c.failure == HostFailure::NONE ? "" : "old") << c.dos_path;
    EXPECT_EQ(std::distance(fs::directory_iterator(start_here), fs::directory_iterator()), 1) << c.dos_path;
  }
}

TEST_F(HostFilesOnWindows, NamesAreTheUnicodeFormOfTheirCodePage437Characters) {
  EXPECT_EQ(host_write("C:\\\x8A\x85\xE1.\x9C", "x"), HostFailure::NONE);  // è à ß . £
  EXPECT_EQ(host_write("C:\\A\xFF"
                       "B",
                       "y"),
            HostFailure::NONE);  // FFh: the no-break space
  auto entries = snapshot();
  EXPECT_EQ(entries[L"\u00E8\u00E0\u00DF.\u00A3"], "x");
  EXPECT_EQ(entries[L"A\u00A0B"], "y");
  EXPECT_EQ(entries.size(), 2u);
}

TEST_F(HostFilesOnWindows, PathFailuresBecomeHostFailuresAndChangeNothing) {
  fs::create_directory(root / "ESAME");
  put("file", "keep");
  auto before = snapshot();
  const std::pair<const char*, HostFailure> cases[] = {
      {"C:\\ESAME", HostFailure::ACCESS_DENIED},     // a directory of that name
      {"C:\\", HostFailure::ACCESS_DENIED},          // the root itself
      {"C:\\NOPE\\X", HostFailure::PATH_NOT_FOUND},  // a missing directory
      {"C:\\FILE\\X", HostFailure::PATH_NOT_FOUND},  // a file where a directory should be
      {"C:\\NOPE\\DEEP\\X", HostFailure::PATH_NOT_FOUND},
      {"C:\\..\\X", HostFailure::BAD_NAME},
      {"C:\\.\\X", HostFailure::BAD_NAME},
      {"D:\\X", HostFailure::NO_SUCH_DRIVE},
  };
  for (auto [path, code] : cases) EXPECT_EQ(host_write(path, "x"), code) << path;
  EXPECT_EQ(snapshot(), before);
}

// The attribute is checked by dorva itself: an administrator (root under
// wine) could otherwise write the file.
TEST_F(HostFilesOnWindows, AReadOnlyFileIsAnAccessErrorAndKeepsItsContent) {
  put("esame", "keep");
  ASSERT_TRUE(SetFileAttributesW((root / "esame").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(host_write("C:\\ESAME", "x"), HostFailure::ACCESS_DENIED);
  EXPECT_EQ(get("esame"), "keep");
}

TEST_F(HostFilesOnWindows, AStartDirectoryThatIsGoneIsAMissingPath) {
  auto files = host();
  fs::remove_all(root);
  EXPECT_EQ(files->open_for_output("C:\\ESAME").error, HostFailure::PATH_NOT_FOUND);
  fs::create_directories(root);
}

TEST(HostFilesWin32Errors, EachErrorAsTheErrnoOfTheSameFaultIsOnPosix) {
  const struct {
    DWORD error;
    HostFailure opening, writing;
  } cases[] = {
      {ERROR_PATH_NOT_FOUND, HostFailure::PATH_NOT_FOUND, HostFailure::PATH_NOT_FOUND},
      {ERROR_FILE_NOT_FOUND, HostFailure::PATH_NOT_FOUND, HostFailure::PATH_NOT_FOUND},
      {ERROR_ACCESS_DENIED, HostFailure::ACCESS_DENIED, HostFailure::ACCESS_DENIED},
      {ERROR_SHARING_VIOLATION, HostFailure::LOCKED, HostFailure::LOCKED},
      {ERROR_LOCK_VIOLATION, HostFailure::LOCKED, HostFailure::LOCKED},
      {ERROR_WRITE_PROTECT, HostFailure::READ_ONLY_MEDIUM, HostFailure::READ_ONLY_MEDIUM},
      {ERROR_TOO_MANY_OPEN_FILES, HostFailure::TOO_MANY_FILES, HostFailure::TOO_MANY_FILES},
      {ERROR_DISK_FULL, HostFailure::TOO_MANY_FILES, HostFailure::DISK_FULL},
      {ERROR_HANDLE_DISK_FULL, HostFailure::TOO_MANY_FILES, HostFailure::DISK_FULL},
      {ERROR_FILENAME_EXCED_RANGE, HostFailure::BAD_NAME, HostFailure::BAD_NAME},
      {ERROR_INVALID_NAME, HostFailure::BAD_NAME, HostFailure::BAD_NAME},
      {ERROR_NOT_READY, HostFailure::DEVICE_FAILED, HostFailure::DEVICE_FAILED},
      {ERROR_CRC, HostFailure::DEVICE_FAILED, HostFailure::DEVICE_FAILED},
      {ERROR_INVALID_FUNCTION, HostFailure::ACCESS_DENIED, HostFailure::ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host_failure_of(c.error, FileStep::OPENING), c.opening) << c.error;
    EXPECT_EQ(host_failure_of(c.error, FileStep::WRITING), c.writing) << c.error;
  }
}

// The channel and the file names on a real directory.
class HostFilesChannelOnWindows : public HostDirectory {
 protected:
  // Runs open, one write and close; the status the program ended with, or 0.
  int write_file(const std::string& name, const std::string& bytes) {
    auto files = host();
    std::unique_ptr<TestRunWithChannels> run = make_test_run(*files);
    try {
      open_channel_or_end(*run, name, 1);
      channel_write_text_or_end(*run, 1, bytes);
      close_channel_or_end(*run, 1);
    } catch (const ProgramEnded& ended) {
      return ended.status;
    }
    return 0;
  }
};

TEST_F(HostFilesChannelOnWindows, NamesLandOnTheirNormalisedFilesAndDevicesNeverReachTheHost) {
  fs::create_directory(root / "sub");
  const std::pair<const char*, const wchar_t*> cases[] = {
      {"esame", L"ESAME"},           {"prova.text", L"PROVA.TEX"}, {"esercizio1", L"ESERCIZI.O1"},
      {"sub\\prova", L"sub\\PROVA"}, {"c:/sub/x.y", L"sub\\X.Y"},  {".\\esame", L"ESAME"},
  };
  for (auto [name, host_name] : cases) {
    EXPECT_EQ(write_file(name, name), 0) << name;
    EXPECT_EQ(snapshot()[host_name], name) << name;
  }
  const std::pair<const char*, int> refused[] = {
      {"prn", 68},         {"com1.txt", 68}, {"aux", 68},   {"lpt1", 68},     {"kybd:", 68},
      {"nope\\esame", 76}, {"..\\x", 64},    {"com5", 68},  {"Lpt9.txt", 68}, {"sub\\com6.log", 68},
      {"x .", 64},         {"x. ", 64},      {"x \\y", 64},
  };
  for (auto [name, code] : refused) EXPECT_EQ(write_file(name, "x"), code) << name;
  EXPECT_EQ(write_file("nul", "x"), 0);
  EXPECT_EQ(write_file("nul.txt", "x"), 0);
  EXPECT_EQ(snapshot().size(), 6u);  // sub, ESAME, PROVA.TEX, ESERCIZI.O1, sub\PROVA, sub\X.Y
}

// The table that every HostFiles meets (host_files_contract.h), in a fresh
// start directory for each case, looked at through its \\?\ path.
class WindowsPlace final : public ContractPlace {
 public:
  WindowsPlace() {
    start_ = fs::temp_directory_path() /
             ("dorva_contract_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++made_));
    root_ = L"\\\\?\\" + start_.wstring();
    fs::create_directories(root_);
    files_ = std::make_unique<Win32HostFiles>(start_.c_str());
  }
  ~WindowsPlace() override {
    files_.reset();
    fs::remove_all(root_);
  }
  WindowsPlace(const WindowsPlace&) = delete;
  WindowsPlace& operator=(const WindowsPlace&) = delete;

  HostSystem system() const override { return HostSystem::WINDOWS; }

  void make(const ContractEntry& entry) override {
    fs::path name = fs::u8path(entry.name);
    if (entry.directory) fs::create_directories(root_ / name);
    else std::ofstream(root_ / name, std::ios::binary) << entry.content;
  }

  HostFiles& files() override { return *files_; }

  std::map<std::string, std::string> entries() const override {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      std::wstring relative = entry.path().wstring().substr(root_.wstring().size() + 1);
      for (wchar_t& unit : relative) unit = unit == L'\\' ? L'/' : unit;
      std::u8string utf8 = fs::path(relative).u8string();
      std::string name(utf8.begin(), utf8.end());
      if (entry.is_directory()) {
        found[name] = "<dir>";
        continue;
      }
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream content;
      content << in.rdbuf();
      found[name] = content.str();
    }
    return found;
  }

 private:
  fs::path start_;
  fs::path root_;
  std::unique_ptr<Win32HostFiles> files_;
  static inline int made_ = 0;
};

TEST(HostFilesWin32Contract, EveryCaseOfTheTable) {
  for (const HostFileCase& c : host_file_cases()) {
    WindowsPlace place;
    check_host_file_case(place, c);
  }
}

}  // namespace
}  // namespace dorva

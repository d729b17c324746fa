#include "platform/files/host_files_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "generation/practice_file.h"
#include "host_files_contract.h"
#include "memory_files.h"
#include "services/file_channel.h"
#include "services/run_steps.h"

namespace dorva {
namespace {

namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;

std::string repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// A fresh start directory for each test, removed afterwards.
class HostDirectory : public ::testing::Test {
 protected:
  fs::path root;

  void SetUp() override {
    char pattern[] = "/tmp/dorva_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
  }

  void TearDown() override {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_directory() && !entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_all);
    }
    fs::remove_all(root);
  }

  void put(const std::string& name, const std::string& content) {
    std::ofstream(root / name, std::ios::binary) << content;
  }

  std::string get(const std::string& name) const {
    std::ifstream in(root / name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // Every entry below the root with its type, permissions and content.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      std::string name = fs::relative(entry.path(), root).string();
      auto status = entry.symlink_status();
      std::string state = std::to_string(static_cast<int>(status.type())) + ":" +
                          std::to_string(static_cast<int>(status.permissions()));
      if (fs::is_regular_file(status)) {
        state += ':';
        state.append(get(name));
      }
      entries[name] = state;
    }
    return entries;
  }

  // Opens, writes and closes through the host alone; the first failure.
  HostFailure host_write(const std::string& dos_path, const std::string& bytes) {
    return host_write_in(root, dos_path, bytes);
  }

  HostFailure host_write_in(const fs::path& start, const std::string& dos_path, const std::string& bytes) {
    PosixHostFiles host(start.c_str());
    HostOpened opened = host.open_for_output(dos_path);
    if (opened.error != HostFailure::NONE) return opened.error;
    HostFailure failure = host.truncate(opened.handle);
    if (failure == HostFailure::NONE) failure = host.write(opened.handle, bytes);
    HostFailure closed = host.close(opened.handle);
    return failure != HostFailure::NONE ? failure : closed;
  }

  // Runs `step` without privileges: directly when the tests are not root, else
  // in a child that has become nobody. Its result, or -1 when that cannot be.
  int unprivileged(const std::function<int()>& step) {
    if (geteuid() != 0) return step();
    fs::permissions(root, fs::perms::all, fs::perm_options::add);
    pid_t child = fork();
    if (child == 0) {
      if (setgid(NOBODY) != 0 || setuid(NOBODY) != 0) _exit(255);
      _exit(step());
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
    return WEXITSTATUS(status);
  }
};

using HostFilesOnDisk = HostDirectory;

TEST_F(HostFilesOnDisk, ExistingEntriesAreFoundInAnyLetterCase) {
  put("esame", "old content");
  fs::create_directory(root / "esercizi");
  PosixHostFiles host(root.c_str());
  ASSERT_TRUE(host.ready());
  HostOpened opened = host.open_for_output("C:\\ESAME");
  ASSERT_EQ(opened.error, HostFailure::NONE);
  EXPECT_FALSE(opened.device);
  EXPECT_EQ(get("esame"), "old content");  // not cut by the open
  EXPECT_EQ(host.truncate(opened.handle), HostFailure::NONE);
  EXPECT_EQ(host.write(opened.handle, "new"), HostFailure::NONE);
  EXPECT_EQ(host.close(opened.handle), HostFailure::NONE);
  EXPECT_EQ(get("esame"), "new");
  EXPECT_EQ(host_write("C:\\ESERCIZI\\PROVA", "x"), HostFailure::NONE);
  EXPECT_EQ(get("esercizi/PROVA"), "x");
  EXPECT_EQ(snapshot().size(), 3u);
}

// An open file is named as its folder lists it, below the start directory:
// an entry found in another letter case by its own name, so that a command
// given that name opens the same file.
TEST_F(HostFilesOnDisk, AnOpenFileIsNamedAsItsFolderListsIt) {
  put("esame", "");
  fs::create_directory(root / "esercizi");
  fs::create_directory(root / "esercizi" / "Prove");
  struct Case {
    const char* dos_path;
    const char* listed;
  };
  const Case cases[] = {
      {"C:\\ESAME", "esame"},
      {"C:\\NUOVO", "NUOVO"},
      {"C:\\ESERCIZI\\PROVE\\LEZ\x8A", "esercizi/Prove/LEZè"},
  };
  PosixHostFiles host(root.c_str());
  for (const Case& c : cases) {
    HostOpened opened = host.open_for_output(c.dos_path);
    ASSERT_EQ(opened.error, HostFailure::NONE) << c.dos_path;
    char name[256] = "?";
    EXPECT_TRUE(host.listed_name(opened.handle, name, sizeof name)) << c.dos_path;
    EXPECT_STREQ(name, c.listed) << c.dos_path;
    char small[4] = "";
    EXPECT_FALSE(host.listed_name(opened.handle, small, sizeof small)) << c.dos_path << ": no room";
    host.close(opened.handle);
  }
}

// The cut takes the file for this run until the close: another open file
// (another run) cannot lock it meanwhile, and can once it is closed.
TEST_F(HostFilesOnDisk, TheCutLocksTheFileUntilTheClose) {
  put("ESAME", "old");
  PosixHostFiles host(root.c_str());
  HostOpened opened = host.open_for_output("C:\\ESAME");
  ASSERT_EQ(opened.error, HostFailure::NONE);
  int other = ::open((root / "ESAME").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "locked before the cut";
  EXPECT_EQ(flock(other, LOCK_UN), 0);
  ASSERT_EQ(host.truncate(opened.handle), HostFailure::NONE);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), -1);
  EXPECT_EQ(errno, EWOULDBLOCK);
  EXPECT_EQ(host.write(opened.handle, "new"), HostFailure::NONE);
  EXPECT_EQ(flock(other, LOCK_SH | LOCK_NB), -1) << "unlocked before the close";
  EXPECT_EQ(host.close(opened.handle), HostFailure::NONE);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
  EXPECT_EQ(get("ESAME"), "new");
}

TEST_F(HostFilesOnDisk, TheExactUpperCaseNameComesFirst) {
  put("esame", "lower");
  put("ESAME", "upper");
  EXPECT_EQ(host_write("C:\\ESAME", "new"), HostFailure::NONE);
  EXPECT_EQ(get("ESAME"), "new");
  EXPECT_EQ(get("esame"), "lower");
}

TEST_F(HostFilesOnDisk, ANewFileGetsTheUpperCaseNameAndMode0666LessTheUmask) {
  mode_t old_mask = umask(022);
  HostFailure failure = host_write("C:\\PROVA.TEX", "abc");
  umask(old_mask);
  EXPECT_EQ(failure, HostFailure::NONE);
  EXPECT_EQ(get("PROVA.TEX"), "abc");
  struct stat status;
  ASSERT_EQ(stat((root / "PROVA.TEX").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
  EXPECT_EQ(snapshot().size(), 1u);
}

TEST_F(HostFilesOnDisk, PathFailuresBecomeRunTimeErrorsAndChangeNothing) {
  fs::create_directory(root / "ESAME");
  put("file", "keep");
  fs::create_symlink("missing", root / "DANGLING");
  fs::create_symlink("nowhere/x", root / "lost");
  auto before = snapshot();
  const std::pair<const char*, HostFailure> cases[] = {
      {"C:\\ESAME", HostFailure::ACCESS_DENIED},     // a directory of that name
      {"C:\\DANGLING", HostFailure::ACCESS_DENIED},  // a link to nothing, not written through
      {"C:\\LOST", HostFailure::ACCESS_DENIED},      // the same, found in another letter case
      {"C:\\LOST\\X", HostFailure::PATH_NOT_FOUND},  // as a directory: missing
      {"C:\\", HostFailure::ACCESS_DENIED},          // the root itself
      {"C:\\NOPE\\X", HostFailure::PATH_NOT_FOUND},  // a missing directory
      {"C:\\FILE\\X", HostFailure::PATH_NOT_FOUND},  // a file where a directory should be
      {"C:\\NOPE\\DEEP\\X", HostFailure::PATH_NOT_FOUND},
      {"D:\\X", HostFailure::NO_SUCH_DRIVE},
  };
  for (auto [path, code] : cases) EXPECT_EQ(host_write(path, "x"), code) << path;
  EXPECT_EQ(snapshot(), before);
}

TEST_F(HostFilesOnDisk, AReadOnlyFileIsAnAccessError) {
  put("esame", "keep");
  fs::permissions(root / "esame", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto before = snapshot();
  int code = unprivileged([&] { return static_cast<int>(host_write("C:\\ESAME", "x")); });
  if (code < 0) GTEST_SKIP() << "running as root and cannot become an unprivileged user";
  EXPECT_EQ(code, static_cast<int>(HostFailure::ACCESS_DENIED));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(HostFilesOnDisk, ADirectoryWithoutWritePermissionRefusesTheNewFile) {
  fs::create_directory(root / "locked");
  fs::permissions(root / "locked", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  auto before = snapshot();
  int code = unprivileged([&] { return static_cast<int>(host_write("C:\\LOCKED\\ESAME", "x")); });
  if (code < 0) GTEST_SKIP() << "running as root and cannot become an unprivileged user";
  EXPECT_EQ(code, static_cast<int>(HostFailure::ACCESS_DENIED));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(HostFilesOnDisk, ACharacterDeviceIsWrittenAsADevice) {
  fs::create_symlink("/dev/null", root / "printer");
  PosixHostFiles host(root.c_str());
  HostOpened opened = host.open_for_output("C:\\PRINTER");
  ASSERT_EQ(opened.error, HostFailure::NONE);
  EXPECT_TRUE(opened.device);
  EXPECT_EQ(host.truncate(opened.handle), HostFailure::NONE);
  EXPECT_EQ(host.write(opened.handle, "bytes"), HostFailure::NONE);
  EXPECT_EQ(host.close(opened.handle), HostFailure::NONE);
  EXPECT_TRUE(fs::is_symlink(root / "printer"));
  EXPECT_EQ(snapshot().size(), 1u);
}

// A DOS name is code page 437; the host name is the UTF-8 of its characters.
TEST_F(HostFilesOnDisk, NewNamesAreTheUtf8FormOfTheirCodePageCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"LEZ\x8A", "LEZ\xC3\xA8"},  // e grave
      {"\x82"
       "1",
       "\xC3\xA9"
       "1"},  // e acute
      {"A\xFF"
       "B",
       "A\xC2\xA0"
       "B"},                     // FFh: the no-break space
      {"\x7F", "\xE2\x8C\x82"},  // the house
      {"\xC9\xCD\xBB.\xE1", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97.\xC3\x9F"},
      {"PROVA.TEX", "PROVA.TEX"},                                         // ASCII as it is
      {std::string(127, '\x8A') + "A", repeated("\xC3\xA8", 127) + "A"},  // 255 bytes, the most there is
  };
  for (const auto& [dos_name, host_name] : cases) {
    EXPECT_EQ(host_write("C:\\" + dos_name, dos_name), HostFailure::NONE) << dos_name;
    EXPECT_EQ(get(host_name), dos_name) << dos_name;
  }
  EXPECT_EQ(snapshot().size(), std::size(cases));
  fs::create_directory(root / "DIR\xC3\xA8");
  EXPECT_EQ(host_write("C:\\DIR\x8A\\X", "x"), HostFailure::NONE);
  EXPECT_EQ(get("DIR\xC3\xA8/X"), "x");
}

TEST_F(HostFilesOnDisk, NamesTheHostCannotTakeAreBadNames) {
  auto before = snapshot();
  const std::string cases[] = {
      std::string(128, '\x8A'),  // 256 bytes once in UTF-8
      "A\x01",                   // control bytes are in no DOS name
      std::string("A\0B", 3),
      "DIR\x01\\X",
  };
  for (const std::string& name : cases) EXPECT_EQ(host_write("C:\\" + name, "x"), HostFailure::BAD_NAME) << name;
  EXPECT_EQ(snapshot(), before);
}

// Existing entries are read as UTF-8, taken back to code page 437 and then
// compared as ASCII names are; one that has no such form is never matched.
TEST_F(HostFilesOnDisk, ExistingEntriesMatchThroughTheirCodePageForm) {
  struct Case {
    const char* existing;
    const char* dos_name;
    const char* written;
  };
  const Case cases[] = {
      {"lez\xC3\xA8", "LEZ\x8A", "lez\xC3\xA8"},  // lezè serves LEZè
      {"LeZ\xC3\xA8", "LEZ\x8A", "LeZ\xC3\xA8"},
      {"a\xC2\xA0"
       "b",
       "A\xFF"
       "B",
       "a\xC2\xA0"
       "b"},                                      // the no-break space is FFh
      {"esame", "ESAME", "esame"},                // ASCII as before
      {"LEZ\xC3\x88", "LEZ\x8A", "LEZ\xC3\xA8"},  // E grave: not in the code page, and no fold
      {"lez\x8A", "LEZ\x8A", "LEZ\xC3\xA8"},      // the raw byte is no UTF-8
      {"lez\xC3", "LEZ\xC3", "LEZ\xE2\x94\x9C"},  // a cut character
      {"lez\xC3\xA9", "LEZ\x8A", "LEZ\xC3\xA8"},  // e acute is another character
      {"l\xC1\xA5z", "LEZ", "LEZ"},               // an overlong e is no e
      {"lez\xE2\x82\xAC", "LEZ", "LEZ"},          // the euro is not left out
      {"lez\xC3\xA9", "LEZ\x90", "LEZ\xC3\x89"},  // e acute does not fold to E acute
  };
  int number = 0;
  for (const Case& c : cases) {
    fs::path start = root / std::to_string(++number);
    fs::create_directory(start);
    std::ofstream(start / c.existing, std::ios::binary) << "old";
    EXPECT_EQ(host_write_in(start, std::string("C:\\") + c.dos_name, "new"), HostFailure::NONE) << c.existing;
    std::ifstream written(start / c.written, std::ios::binary);
    std::string content;
    written >> content;
    EXPECT_EQ(content, "new") << c.existing;
    bool reused = std::string(c.existing) == c.written;
    EXPECT_EQ(std::distance(fs::directory_iterator(start), fs::directory_iterator()), reused ? 1 : 2) << c.existing;
  }
}

TEST_F(HostFilesOnDisk, DirectoriesMatchThroughTheirCodePageForm) {
  fs::create_directory(root / "dir\xC3\xA8");
  fs::create_directory(root / "dir\xC3\xA9");
  fs::create_directory(root / "sub\x8A");
  EXPECT_EQ(host_write("C:\\DIR\x8A\\X", "x"), HostFailure::NONE);
  EXPECT_EQ(get("dir\xC3\xA8/X"), "x");
  EXPECT_EQ(host_write("C:\\DIR\x90\\X", "x"), HostFailure::PATH_NOT_FOUND);  // e acute is not E acute
  EXPECT_EQ(host_write("C:\\SUB\x8A\\X", "x"), HostFailure::PATH_NOT_FOUND);  // a raw byte 8Ah is no UTF-8
  EXPECT_EQ(snapshot().size(), 4u);
}

// The channel and the practice writer on a real directory.
class HostFilesChannelOnDisk : public HostDirectory {
 protected:
  // Runs open, one write and close; the status the program ended with, or 0.
  int write_file(const std::string& name, const std::string& bytes) {
    PosixHostFiles host(root.c_str());
    std::unique_ptr<dorva::TestRunWithChannels> run = make_test_run(host);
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

TEST_F(HostFilesChannelOnDisk, NamesLandOnTheirNormalisedFiles) {
  fs::create_directory(root / "sub");
  const std::pair<const char*, const char*> cases[] = {
      {"esame", "ESAME"},
      {"prova.text", "PROVA.TEX"},
      {"esercizio1", "ESERCIZI.O1"},
      {"abcdefghijkl", "ABCDEFGH.IJK"},
      {"sub\\prova", "sub/PROVA"},
      {"c:/sub/x.y", "sub/X.Y"},
      {"lez\x8a", "LEZ\xc3\xa8"},
      {"lezione\x8a.\x85x", "LEZIONE\xc3\xa8.\xc3\xa0X"},
  };
  for (auto [name, host_name] : cases) {
    EXPECT_EQ(write_file(name, name), 0) << name;
    EXPECT_EQ(get(host_name), name) << name;
  }
  EXPECT_EQ(snapshot().size(), 9u);  // sub and the eight files
}

TEST_F(HostFilesChannelOnDisk, EsameESAMEAndDotEsameAreOneFile) {
  EXPECT_EQ(write_file("esame", "first, longer"), 0);
  EXPECT_EQ(write_file("ESAME", "second"), 0);
  EXPECT_EQ(write_file(".\\ESAME", "third"), 0);
  EXPECT_EQ(get("ESAME"), "third");
  EXPECT_EQ(snapshot().size(), 1u);
}

TEST_F(HostFilesChannelOnDisk, BadNamesAndMissingPlacesLeaveTheDirectoryAlone) {
  put("ESAME", "keep");
  auto before = snapshot();
  const std::pair<const char*, int> cases[] = {
      {"", 52},    {"a+b", 64},   {"r?", 64},  {"a.b.c", 64}, {"..", 64},          {"..\\x", 64},
      {"D:X", 68}, {"D:\\X", 68}, {"prn", 68}, {"KYBD:", 68}, {"nope\\esame", 76},
  };
  for (auto [name, code] : cases) EXPECT_EQ(write_file(name, "x"), code) << name;
  EXPECT_EQ(write_file("nul", "x"), 0);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(HostFilesChannelOnDisk, APracticeFileReplacesALongerOldOne) {
  put("esame", std::string(1000, 'o'));
  PosixHostFiles host(root.c_str());
  std::unique_ptr<dorva::TestRunWithChannels> run = make_test_run(host);
  PracticeFile file;
  open_practice_file(*run, file, "ESAME");
  for (int slot = 0; slot < TOTAL_GROUPS; ++slot) {
    write_group(*run, "ABCDE");
    end_slot(*run, file);
  }
  EXPECT_EQ(get("esame"), std::string(1000, 'o'));  // nothing reaches the disk before the close
  close_practice_file(*run);
  EXPECT_EQ(get("esame").size(), 317u);
  EXPECT_EQ(get("esame").substr(0, 15), " VVVVV \r\nABCDE ");
  EXPECT_EQ(snapshot().size(), 1u);
}

[[noreturn]] void exit_with_status(Run&, int status) { _exit(status); }

// In a child, so the size limit stays there: 1100 bytes against a limit of 600.
TEST_F(HostFilesChannelOnDisk, AFileSizeLimitIsADiskFullThatKeepsTheBytesBeforeIt) {
  std::string data;
  for (int i = 0; i < 1100; ++i) data += static_cast<char>('a' + i % 26);
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{600, 600};
    setrlimit(RLIMIT_FSIZE, &limit);
    PosixHostFiles host(root.c_str());
    std::unique_ptr<dorva::TestRunWithChannels> run = make_test_run(host);
    run->finish = exit_with_status;
    open_channel_or_end(*run, "esame", 1);
    channel_write_text_or_end(*run, 1, data);
    close_channel_or_end(*run, 1);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), ERROR_DISK_FULL);
  EXPECT_EQ(get("ESAME"), data.substr(0, 600));
  EXPECT_EQ(snapshot().size(), 1u);
}

// The table that every HostFiles meets (host_files_contract.h), on a fresh
// directory of its own for each case.
class PosixPlace final : public ContractPlace {
 public:
  PosixPlace() {
    char pattern[] = "/tmp/dorva_contract_XXXXXX";
    if (mkdtemp(pattern) == nullptr) ADD_FAILURE() << "no scratch directory";
    root_ = pattern;
    files_ = std::make_unique<PosixHostFiles>(root_.c_str());
  }
  ~PosixPlace() override { fs::remove_all(root_); }
  PosixPlace(const PosixPlace&) = delete;
  PosixPlace& operator=(const PosixPlace&) = delete;

  HostSystem system() const override { return HostSystem::POSIX; }

  void make(const ContractEntry& entry) override {
    if (entry.directory) fs::create_directories(root_ / entry.name);
    else std::ofstream(root_ / entry.name, std::ios::binary) << entry.content;
  }

  HostFiles& files() override { return *files_; }

  std::map<std::string, std::string> entries() const override {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      std::string name = fs::relative(entry.path(), root_).string();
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
  fs::path root_;
  std::unique_ptr<PosixHostFiles> files_;
};

TEST(HostFilesPosixContract, EveryCaseOfTheTable) {
  for (const HostFileCase& c : host_file_cases()) {
    PosixPlace place;
    check_host_file_case(place, c);
  }
}

}  // namespace
}  // namespace dorva

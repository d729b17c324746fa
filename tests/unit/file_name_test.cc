/*
 * Checks how normalise_file_name turns a typed name into a full path under the root of C, a device
 * target or an error code. Most cases sit in tables of input and expected result; a loop runs the
 * rows and prints the name when a check fails, and one failed row does not stop the rows after it.
 * Other tests feed in forbidden bytes one at a time and build names that just meet or pass the
 * length limit. The tests share no state, so their order does not matter.
 */
#include "services/file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva {
namespace {

struct PathCase {
  const char* name;
  const char* path;
};

TEST(FileName, NamesBecomeUpperCase83PathsUnderTheRootOfC) {
  // Eight bytes make the name and three the extension, and a long name without a point spills
  // over: "esercizio1" becomes ESERCIZI and O1, while "abcdefghijkl" keeps IJK and loses the last
  // letter.
  const PathCase cases[] = {
      {"esame", "C:\\ESAME"},
      {"ESAME", "C:\\ESAME"},
      {".\\ESAME", "C:\\ESAME"},
      {"./esame", "C:\\ESAME"},
      {"prova.text", "C:\\PROVA.TEX"},
      {"esercizio1", "C:\\ESERCIZI.O1"},
      {"abcdefghijkl", "C:\\ABCDEFGH.IJK"},
      {"abcdefgh.txt", "C:\\ABCDEFGH.TXT"},
      {"sub\\prova", "C:\\SUB\\PROVA"},
      {"sub/prova", "C:\\SUB\\PROVA"},
      {"\\esame", "C:\\ESAME"},
      {"C:X", "C:\\X"},
      {"c:\\sub\\x", "C:\\SUB\\X"},
      {"a\\..\\b", "C:\\B"},
      {"sub\\.\\.\\x.y", "C:\\SUB\\X.Y"},
      {"esame.", "C:\\ESAME"},
      {"my file", "C:\\MY FILE"},
      {"\x85t\x82.\x8a", "C:\\\x85T\x82.\x8a"},  // only a to z change case
      {"\\", "C:\\"},
      {"C:", "C:\\"},
      {"sub\\..", "C:\\"},
  };
  for (const PathCase& c : cases) {
    NormalisedName result = normalise_file_name(c.name);
    EXPECT_EQ(result.error, ERROR_NONE) << c.name;
    EXPECT_EQ(result.target, NameTarget::HOST_FILE) << c.name;
    EXPECT_EQ(result.path.text(), c.path) << c.name;
  }
}

struct ErrorCase {
  std::string name;
  ErrorCode error;
};

// A ".." with nothing left to take back is a bad name: in "sub\..\..\x" the first one removes SUB
// and the second is already at the root.
TEST(FileName, BadNamesAndMissingDrivesAreErrors) {
  const ErrorCase cases[] = {
      {"", ERROR_BAD_FILE_NAME_OR_NUMBER},
      {"a+b", ERROR_BAD_FILE_NAME},
      {"r?", ERROR_BAD_FILE_NAME},
      {"a.b.c", ERROR_BAD_FILE_NAME},
      {"*", ERROR_BAD_FILE_NAME},
      {"sub\\*.txt", ERROR_BAD_FILE_NAME},
      {"..", ERROR_BAD_FILE_NAME},
      {"..\\x", ERROR_BAD_FILE_NAME},
      {"sub\\..\\..\\x", ERROR_BAD_FILE_NAME},
      {".profile", ERROR_BAD_FILE_NAME},
      {"...", ERROR_BAD_FILE_NAME},
      {"esercizio1.txt", ERROR_BAD_FILE_NAME},  // the ninth byte already began the extension
      {"sub\\", ERROR_BAD_FILE_NAME},
      {"a\\\\b", ERROR_BAD_FILE_NAME},
      {"abc.defghi+", ERROR_BAD_FILE_NAME},  // dropped extension bytes are still checked
      {"a+b\\..\\x", ERROR_BAD_FILE_NAME},   // so are removed components
      {"1:x", ERROR_BAD_FILE_NAME},
      {"C:A:B", ERROR_BAD_FILE_NAME},
      {"D:X", ERROR_DEVICE_UNAVAILABLE},
      {"d:x", ERROR_DEVICE_UNAVAILABLE},
      {"D:", ERROR_DEVICE_UNAVAILABLE},
      {"D:\\X", ERROR_DEVICE_UNAVAILABLE},
      {"D:a+b", ERROR_DEVICE_UNAVAILABLE},  // no current directory: nothing is looked at
      {"D:\\a+b", ERROR_BAD_FILE_NAME},     // normalised first, then the drive is missing
  };
  for (const ErrorCase& c : cases) {
    NormalisedName result = normalise_file_name(c.name);
    EXPECT_EQ(result.error, c.error) << c.name;
    // The path stays empty even when the fault comes late in the name, so an error never comes
    // with half a path.
    EXPECT_EQ(result.path.length, 0) << c.name;
  }
}

TEST(FileName, EveryForbiddenByteIsAnError) {
  // The count of 16 must match the bytes of the literal; the zero byte is added apart, which makes
  // 17 in all.
  const std::string forbidden = std::string("\"+,:;<=>[]|*?\x01\x1f\x1a", 16) + std::string(1, '\0');
  for (char byte : forbidden) {
    // The byte comes third so that a colon cannot pass for the end of a drive letter: "ab:c" is a
    // bad name, where "D:X" is a missing drive.
    std::string name = std::string("ab") + byte + "c";
    EXPECT_EQ(normalise_file_name(name).error, ERROR_BAD_FILE_NAME) << static_cast<int>(byte);
  }
  // The literals are split after a hex escape because a "b" straight after it would be read as one
  // more hex digit.
  for (std::string allowed : {"a b", "a!b", "a#b", "a$b", "a~b",
                              "a\x7f"
                              "b",
                              "a\xff"
                              "b"}) {
    EXPECT_EQ(normalise_file_name(allowed).error, ERROR_NONE) << allowed;
  }
}

// Names of eight letters plus ".X": each adds 11 bytes with its separator,
// each plain eight-letter one 9; 2 + 9 * 8 + 11 * 5 is exactly 129.
std::string path_name_of(int plain, int with_extension) {
  std::string name;
  for (int i = 0; i < plain; ++i) name += "abcdefgh\\";
  for (int i = 0; i < with_extension; ++i) name += "abcdefgh.x\\";
  // A name that ends in a separator is refused, so the last one goes. At least one part must be
  // asked for, since pop_back on an empty string is undefined.
  name.pop_back();
  return name;
}

TEST(FileName, FullPathsStopAt129Bytes) {
  // The name itself has 8 * 9 + 5 * 11 - 1 = 126 bytes, and "C:\" in front brings it to 129.
  NormalisedName longest = normalise_file_name(path_name_of(8, 5));
  EXPECT_EQ(longest.error, ERROR_NONE);
  EXPECT_EQ(longest.path.length, 129);
  // The last extension becomes "xa", which is still legal, so the refusal can only come from the
  // 130th byte.
  EXPECT_EQ(normalise_file_name(path_name_of(8, 5) + "a").error, ERROR_BAD_FILE_NAME);
  EXPECT_EQ(normalise_file_name(path_name_of(20, 0)).error, ERROR_BAD_FILE_NAME);
  // Only the final path counts: a long detour that ".." takes back is fine.
  std::string detour = path_name_of(20, 0);
  // Twenty steps back undo the twenty folders exactly; one more would climb above the root and be
  // an error.
  for (int i = 0; i < 20; ++i) detour += "\\..";
  NormalisedName back = normalise_file_name(detour + "\\esame");
  EXPECT_EQ(back.error, ERROR_NONE);
  EXPECT_EQ(back.path.text(), "C:\\ESAME");
}

struct DeviceCase {
  const char* name;
  NameTarget target;
  ErrorCode error;
};

// A device name with a colon counts at the start, and what follows it is not checked, as
// "SCRN:whatever+" shows. A bare one is matched against the last component, whatever its folder or
// extension, so "sub\con" is the console but "con\x" is a file in a folder.
TEST(FileName, DeviceNames) {
  const DeviceCase cases[] = {
      {"CONS:", NameTarget::CONSOLE, ERROR_NONE},
      {"cons:", NameTarget::CONSOLE, ERROR_NONE},
      {"ScRn:", NameTarget::CONSOLE, ERROR_NONE},
      {"SCRN:whatever+", NameTarget::CONSOLE, ERROR_NONE},
      {"CON", NameTarget::CONSOLE, ERROR_NONE},
      {"con.txt", NameTarget::CONSOLE, ERROR_NONE},
      {"sub\\con", NameTarget::CONSOLE, ERROR_NONE},
      {"NUL", NameTarget::NUL_DEVICE, ERROR_NONE},
      {"sub\\nul.dat", NameTarget::NUL_DEVICE, ERROR_NONE},
      {"KYBD:", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
      {"com1:", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
      {"COM2:", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
      {"LPT1:", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
      {"lpt3:x", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
      {"PIPE:", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
      {"prn", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
      {"aux.x", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
      {"com4", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
      {"sub\\lpt2.txt", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
      // Look-alikes are plain names.
      {"CONSOLE", NameTarget::HOST_FILE, ERROR_NONE},
      {"CONS", NameTarget::HOST_FILE, ERROR_NONE},
      {"NULL", NameTarget::HOST_FILE, ERROR_NONE},
      {"COM5", NameTarget::HOST_FILE, ERROR_NONE},
      {"con\\x", NameTarget::HOST_FILE, ERROR_NONE},
  };
  for (const DeviceCase& c : cases) {
    NormalisedName result = normalise_file_name(c.name);
    EXPECT_EQ(result.error, c.error) << c.name;
    // The target of a failing row only fills the field and is not compared.
    if (c.error == ERROR_NONE) {
      EXPECT_EQ(result.target, c.target) << c.name;
    }
  }
  EXPECT_EQ(normalise_file_name("COM3:").error, ERROR_BAD_FILE_NAME);  // not a prefix: a colon in a name
  // A device recognised by its last component still gets its full normalised path.
  EXPECT_EQ(normalise_file_name("sub\\con.txt").path.text(), "C:\\SUB\\CON.TXT");
}

}  // namespace
}  // namespace dorva

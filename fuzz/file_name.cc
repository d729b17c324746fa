// File-name normalisation over any name. A path that comes out is at most 129
// bytes, starts with "C:\", is upper case, holds no forbidden byte and is made
// of 8.3 components; and the whole result (error, target, path) equals that of
// a plain left-to-right reading of the name done here with strings.
#include "services/file_name.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check.h"

using namespace dorva;

namespace {

// Predicts the outcome of a name and compares it with what normalise_file_name gives. The entry
// point first checks the returned error and path by themselves, down to each component, then
// builds an Expected from the same bytes and requires all three fields to match. The prediction
// picks out device names, then the drive, then resolves the pieces against the root; this order
// decides which error wins when several apply.
struct Expected {
  ErrorCode error = ERROR_NONE;
  NameTarget target = NameTarget::HOST_FILE;
  std::string path;
};

// A failure carries HOST_FILE and an empty path, and the final comparison holds the tested result
// to both.
Expected error(ErrorCode code) { return {code, NameTarget::HOST_FILE, ""}; }

char upper(char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : byte; }

std::string upper(std::string text) {
  for (char& byte : text) byte = upper(byte);
  return text;
}

bool forbidden(char byte) {
  // The cast keeps bytes from 0x80 up out of the control range where char is signed. Dot and both
  // slashes are absent because the callers treat them separately.
  return static_cast<std::uint8_t>(byte) < 0x20 || std::string("\"+,:;<=>[]|*?").find(byte) != std::string::npos;
}

bool separator(char byte) { return byte == '\\' || byte == '/'; }

// One component as 8.3, or false when it cannot be a name.
bool name_component(const std::string& raw, std::string& out) {
  // An empty piece comes from a doubled or trailing separator, so "A\" fails as "A\\B" does.
  if (raw.empty() || raw[0] == '.') return false;
  std::string base, extension;
  bool point = false;
  for (char byte : raw) {
    if (forbidden(byte)) return false;
    if (byte == '.') {
      if (point) return false;
      point = true;
    } else if (!point && base.size() == 8) {
      // "ABCDEFGHIJ" becomes "ABCDEFGH.IJ", while "ABCDEFGHI.TXT" fails because its real point is
      // then the second.
      point = true;  // the ninth byte starts the extension
      extension += byte;
    } else {
      (point ? extension : base) += byte;
    }
  }
  out = upper(base);
  // Two appends, not "." + upper(...): g++ 12 at -O3 warns (-Wrestrict) about
  // the inlined insert of that sum, although it is correct.
  if (!extension.empty()) {
    out += '.';
    // The cut comes after the loop has checked every byte, so "A.TXT?" fails although its fourth
    // extension byte would be dropped.
    out += upper(extension.substr(0, 3));
  }
  return true;
}

Expected expected_result(const std::string& name) {
  if (name.empty()) return error(ERROR_BAD_FILE_NAME_OR_NUMBER);
  if (name.size() >= 5 && name[4] == ':') {
    std::string device = upper(name.substr(0, 4));
    // Whatever follows the colon is ignored: "cons:xyz" gives "CONS:".
    if (device == "SCRN" || device == "CONS") return {ERROR_NONE, NameTarget::CONSOLE, device + ":"};
    for (const char* other : {"KYBD", "COM1", "COM2", "LPT1", "LPT2", "LPT3", "PIPE"}) {
      if (device == other) return error(ERROR_DEVICE_UNAVAILABLE);
    }
  }
  std::string rest = name;
  char drive = 'C';
  if (rest.size() >= 2 && upper(rest[0]) >= 'A' && upper(rest[0]) <= 'Z' && rest[1] == ':') {
    drive = upper(rest[0]);
    rest.erase(0, 2);
  }
  bool absolute = !rest.empty() && separator(rest[0]);
  // This comes before the components are read, so "D:?" is an unavailable device but "D:\?" a bad
  // name.
  if (drive != 'C' && !absolute) return error(ERROR_DEVICE_UNAVAILABLE);
  if (absolute) rest.erase(0, 1);
  std::vector<std::string> pieces;
  // Without this test an empty rest would yield one empty piece and the root would be refused.
  if (!rest.empty()) {
    std::string piece;
    for (char byte : rest + "\\") {
      if (separator(byte)) {
        pieces.push_back(piece);
        piece.clear();
      } else {
        piece += byte;
      }
    }
  }
  std::vector<std::string> kept;
  bool above_root = false;
  for (const std::string& piece : pieces) {
    std::string component;
    // Both dot forms must be caught before name_component, which refuses a leading dot.
    if (piece == ".") continue;
    if (piece == "..") {
      // The flag is never cleared, so "..\A" fails even though a component follows.
      if (kept.empty()) above_root = true;
      else kept.pop_back();
    } else if (name_component(piece, component)) {
      kept.push_back(component);
    } else {
      return error(ERROR_BAD_FILE_NAME);
    }
  }
  if (above_root) return error(ERROR_BAD_FILE_NAME);
  std::string path = "C:";
  for (const std::string& component : kept) path += "\\" + component;
  if (kept.empty()) path += "\\";
  // The limit applies to the resolved, shortened path: nine full 8.3 components make 2 + 9 * 13 =
  // 119 bytes and pass, ten make 132 and fail.
  if (path.size() > 129) return error(ERROR_BAD_FILE_NAME);
  if (drive != 'C') return error(ERROR_DEVICE_UNAVAILABLE);
  // Only the last component counts, without its extension: "con.txt" is the console, "CON\A" a
  // host file.
  std::string base = kept.empty() ? "" : kept.back().substr(0, kept.back().find('.'));
  if (base == "CON") return {ERROR_NONE, NameTarget::CONSOLE, path};
  if (base == "NUL") return {ERROR_NONE, NameTarget::NUL_DEVICE, path};
  for (const char* other : {"PRN", "AUX", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"}) {
    if (base == other) return error(ERROR_DEVICE_UNAVAILABLE);
  }
  return {ERROR_NONE, NameTarget::HOST_FILE, path};
}

void check_path(Text path) {
  FUZZ_CHECK(path.size() >= 3 && path.size() <= static_cast<std::size_t>(MAX_PATH_LENGTH));
  FUZZ_CHECK(path.substr(0, 3) == "C:\\");
  std::size_t begin = 3;
  // The root has no component; the loop would take its end for an empty one and fail.
  if (path.size() == 3) return;
  // Running to end == size checks the last component, which no backslash closes.
  for (std::size_t end = 3; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != '\\') {
      char byte = path[end];
      FUZZ_CHECK(!forbidden(byte) && byte != '/' && !(byte >= 'a' && byte <= 'z'));
      continue;
    }
    Text component = path.substr(begin, end - begin);
    std::size_t point = component.find('.');
    Text base = component.substr(0, point);
    FUZZ_CHECK(!base.empty() && base.size() <= 8);
    if (point != Text::npos) {
      Text extension = component.substr(point + 1);
      FUZZ_CHECK(!extension.empty() && extension.size() <= 3 && extension.find('.') == Text::npos);
    }
    begin = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Text name(reinterpret_cast<const char*>(data), size);
  NormalisedName result = normalise_file_name(name);
  FUZZ_CHECK(result.path.length >= 0 && result.path.length <= MAX_PATH_LENGTH);
  FUZZ_CHECK(result.error == ERROR_NONE || result.error == ERROR_BAD_FILE_NAME_OR_NUMBER ||
             result.error == ERROR_BAD_FILE_NAME || result.error == ERROR_DEVICE_UNAVAILABLE);
  if (result.error != ERROR_NONE) {
    FUZZ_CHECK(result.path.length == 0);
  } else if (result.path.text().size() == 5 && result.path.text()[4] == ':') {
    // A colon at index 4 marks a device name, since check_path allows no colon after the drive's.
    FUZZ_CHECK(result.target == NameTarget::CONSOLE);
  } else {
    check_path(result.path.text());
  }
  Expected expected = expected_result(std::string(name));
  FUZZ_CHECK(result.error == expected.error);
  FUZZ_CHECK(result.target == expected.target);
  FUZZ_CHECK(result.path.text() == expected.path);
  return 0;
}

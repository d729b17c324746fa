#include "services/file_name.h"

namespace dorva {
namespace {

constexpr int MAX_BASE = 8;
constexpr int MAX_EXTENSION = 3;

using Component = FixedText<MAX_BASE + 1 + MAX_EXTENSION>;

enum class Piece : std::uint8_t { BAD, NAME, CURRENT, PARENT };

struct DeviceName {
  Text name;
  NameTarget target;
  ErrorCode error;  // ERROR_NONE when the device is served
};

// Names of four bytes followed by a colon in the fifth.
constexpr DeviceName DEVICE_PREFIXES[] = {
    {"KYBD", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"SCRN", NameTarget::CONSOLE, ERROR_NONE},
    {"CONS", NameTarget::CONSOLE, ERROR_NONE},
    {"COM1", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"COM2", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"LPT1", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"LPT2", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"LPT3", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"PIPE", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
};

// Names that mean a device whatever their extension and directory.
constexpr DeviceName DOS_DEVICES[] = {
    {"CON", NameTarget::CONSOLE, ERROR_NONE},
    {"NUL", NameTarget::NUL_DEVICE, ERROR_NONE},
    {"PRN", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"AUX", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"COM1", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"COM2", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"COM3", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"COM4", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"LPT1", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"LPT2", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
    {"LPT3", NameTarget::HOST_FILE, ERROR_DEVICE_UNAVAILABLE},
};

char upper(char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte; }

bool is_letter(char byte) { return upper(byte) >= 'A' && upper(byte) <= 'Z'; }

bool is_separator(char byte) { return byte == '\\' || byte == '/'; }

// Control bytes, the wildcards and the signs that DOS keeps out of names.
bool is_forbidden(std::uint8_t byte) {
  if (byte < 0x20) return true;
  switch (byte) {
    case '"':
    case '+':
    case ',':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|':
    case '*':
    case '?': return true;
    default: return false;
  }
}

NormalisedName failed(ErrorCode code) {
  NormalisedName result;
  result.error = code;
  return result;
}

// One component, upper-cased and cut to 8.3: a ninth name byte starts the
// extension, extension bytes past the third are dropped (but still checked).
// The point is written only with the first extension byte, so "A." is "A".
Piece normalise_component(Text raw, Component& out) {
  out.clear();
  if (raw.empty()) return Piece::BAD;
  if (raw[0] == '.') {
    if (raw == ".") return Piece::CURRENT;
    if (raw == "..") return Piece::PARENT;
    return Piece::BAD;
  }
  int base = 0;
  int extension = 0;
  bool in_extension = false;
  for (char byte : raw) {
    if (is_forbidden(static_cast<std::uint8_t>(byte))) return Piece::BAD;
    if (byte == '.') {
      if (in_extension) return Piece::BAD;
      in_extension = true;
      continue;
    }
    if (!in_extension && base == MAX_BASE) in_extension = true;
    if (!in_extension) {
      out.append(upper(byte));
      ++base;
    } else if (extension < MAX_EXTENSION) {
      if (extension == 0) out.append('.');
      out.append(upper(byte));
      ++extension;
    }
  }
  return Piece::NAME;
}

// Builds "C:\..." from the components of `rest`, last to first: a component
// that a later ".." removes is never written, so the buffer only ever holds
// bytes of the final path and can stop at 129.
ErrorCode build_path(Text rest, DosPath& path) {
  constexpr int ROOM = MAX_PATH_LENGTH - 2;  // after "C:"
  char tail[ROOM];
  int start = ROOM;
  int pending_parents = 0;
  std::size_t end = rest.size();
  while (!rest.empty()) {
    std::size_t begin = end;
    while (begin > 0 && !is_separator(rest[begin - 1])) --begin;
    Component component;
    Piece piece = normalise_component(rest.substr(begin, end - begin), component);
    if (piece == Piece::BAD) return ERROR_BAD_FILE_NAME;
    if (piece == Piece::PARENT) {
      ++pending_parents;
    } else if (piece == Piece::NAME && pending_parents > 0) {
      --pending_parents;
    } else if (piece == Piece::NAME) {
      if (component.length + 1 > start) return ERROR_BAD_FILE_NAME;
      start -= component.length;
      for (int i = 0; i < component.length; ++i) tail[start + i] = component.bytes[i];
      tail[--start] = '\\';
    }
    if (begin == 0) break;
    end = begin - 1;
  }
  if (pending_parents > 0) return ERROR_BAD_FILE_NAME;  // above the root
  path.clear();
  path.append(HOST_DRIVE);
  path.append(':');
  if (start == ROOM) path.append('\\');
  for (int i = start; i < ROOM; ++i) path.append(tail[i]);
  return ERROR_NONE;
}

bool same_letters(Text a, Text upper_case) {
  if (a.size() != upper_case.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper_case[i]) return false;
  }
  return true;
}

// KYBD:, SCRN:, CONS:, COM1:, COM2:, LPT1: to LPT3:, PIPE: and whatever follows.
bool match_device_prefix(Text name, NormalisedName& result) {
  if (name.size() < 5 || name[4] != ':') return false;
  for (const DeviceName& device : DEVICE_PREFIXES) {
    if (!same_letters(name.substr(0, 4), device.name)) continue;
    if (device.error != ERROR_NONE) {
      result = failed(device.error);
      return true;
    }
    result.target = device.target;
    result.path.clear();
    for (char byte : name.substr(0, 5)) result.path.append(upper(byte));
    return true;
  }
  return false;
}

// CON, NUL and the others are devices in every directory and with any extension.
void classify_dos_device(NormalisedName& result) {
  Text path = result.path.text();
  Text last = path.substr(path.rfind('\\') + 1);
  Text base = last.substr(0, last.find('.'));
  for (const DeviceName& device : DOS_DEVICES) {
    if (base != device.name) continue;
    if (device.error != ERROR_NONE) {
      result = failed(device.error);
    } else {
      result.target = device.target;
    }
    return;
  }
}

}  // namespace

NormalisedName normalise_file_name(Text name) {
  if (name.empty()) return failed(ERROR_BAD_FILE_NAME_OR_NUMBER);
  NormalisedName result;
  if (match_device_prefix(name, result)) return result;
  char drive = HOST_DRIVE;
  Text rest = name;
  if (rest.size() >= 2 && is_letter(rest[0]) && rest[1] == ':') {
    drive = upper(rest[0]);
    rest.remove_prefix(2);
  }
  bool absolute = !rest.empty() && is_separator(rest[0]);
  // A relative name needs the drive's current directory, and only C: has one.
  if (drive != HOST_DRIVE && !absolute) return failed(ERROR_DEVICE_UNAVAILABLE);
  if (absolute) rest.remove_prefix(1);
  ErrorCode error = build_path(rest, result.path);
  if (error != ERROR_NONE) return failed(error);
  // An absolute path on another drive is well formed, but the drive is missing.
  if (drive != HOST_DRIVE) return failed(ERROR_DEVICE_UNAVAILABLE);
  classify_dos_device(result);
  return result;
}

}  // namespace dorva

// File names as the operator types them, made into full paths of drive C:
// (8.3 components, upper case), or recognised as device names.
#pragma once

#include <cstdint>

#include "services/run_time_error.h"
#include "services/text.h"

namespace dorva {

inline constexpr int MAX_PATH_LENGTH = 129;  // the longest full path, "C:\" included

using DosPath = FixedText<MAX_PATH_LENGTH>;

// What a name leads to.
enum class NameTarget : std::uint8_t {
  HOST_FILE,   // a path on drive C: (a file, or whatever the host has there)
  CONSOLE,     // CONS:, SCRN: or CON: the screen, unbuffered
  NUL_DEVICE,  // NUL: takes every byte and keeps none
};

struct NormalisedName {
  ErrorCode error = ERROR_NONE;  // ERROR_NONE, or 52, 64 or 68
  NameTarget target = NameTarget::HOST_FILE;
  DosPath path;  // "C:\DIR\NAME.EXT", or the device's name; empty on error
};

// The only drive there is; its current directory is its root.
inline constexpr char HOST_DRIVE = 'C';

// Normalises a file name: empty is 52; a device prefix (KYBD: ... PIPE:) or a
// DOS device name (CON, NUL, PRN, AUX, COMn, LPTn, any extension, any
// directory) is classified; another drive is 68; a bad component, ".." above
// the root or a path over 129 bytes is 64.
NormalisedName normalise_file_name(Text name);

}  // namespace dorva

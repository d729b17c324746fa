// Run-time error codes, their Italian messages, and the code location that the
// report shows for each failing operation.
#pragma once

#include "services/text.h"

namespace dorva {

enum ErrorCode : int {
  ERROR_NONE = 0,
  ERROR_OVERFLOW = 6,
  ERROR_DIVISION_BY_ZERO = 11,
  ERROR_DEVICE_TIMEOUT = 24,
  ERROR_DEVICE_FAULT = 25,
  ERROR_OUT_OF_PAPER = 27,
  ERROR_BAD_FILE_NAME_OR_NUMBER = 52,
  ERROR_FILE_NOT_FOUND = 53,
  ERROR_FILE_ALREADY_OPEN = 55,
  ERROR_DEVICE_IO = 57,
  ERROR_DISK_FULL = 61,
  ERROR_INPUT_PAST_END = 62,
  ERROR_BAD_FILE_NAME = 64,
  ERROR_TOO_MANY_FILES = 67,
  ERROR_DEVICE_UNAVAILABLE = 68,
  ERROR_PERMISSION_DENIED = 70,
  ERROR_DISK_NOT_READY = 71,
  ERROR_DISK_MEDIA = 72,
  ERROR_PATH_ACCESS = 75,
  ERROR_PATH_NOT_FOUND = 76,
};

// The operation that failed; each has its own fixed code location.
enum class ErrorSite : int { DIVISION, TO_INT16, READ_ANSWER, OPEN_CHANNEL, WRITE_CHANNEL, CLOSE_CHANNEL, COUNT };

// The message for a code; codes without one share "Errore non visualizzabile".
Text error_message(int code);

// "SSSS:OOOO" for a failing operation.
Text error_location(ErrorSite site);

}  // namespace dorva

// The figures that fix the shape of every practice file and the answers that
// stand in for an empty reply.
#pragma once

#include "services/text.h"

namespace dorva {

inline constexpr int TOTAL_GROUPS = 48;         // group slots per file
inline constexpr int GROUP_LENGTH = 5;          // characters per exam and learning group
inline constexpr int GROUPS_PER_LINE = 5;       // slots on one line of the file
inline constexpr Text HEADER_LINE = " VVVVV ";  // the file's first line
inline constexpr Text DEFAULT_FILE_NAME = "ESAME";
inline constexpr int DEFAULT_NUMBER_GROUPS = 8;  // digit groups in the exam
inline constexpr Text DEFAULT_CHARSET = "ANRVC";

}  // namespace dorva

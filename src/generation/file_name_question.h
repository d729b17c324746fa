// The file-name question that every mode asks first.
#pragma once

#include "services/text.h"

namespace dorva {

struct Run;

// An empty line, the question, and ESAME for an empty answer.
Answer ask_file_name(Run& run);

}  // namespace dorva

// The practice folder of a start from the desktop's menu: a folder `dorva` in
// the user's documents folder, made when missing and made the current
// directory, so that the practice files land where the user finds them.
#pragma once

#include <cstddef>

namespace dorva {

// Makes the folder (and the documents folder above it) when missing and
// enters it. False when that cannot be done; `reason` then holds one line
// naming the folder and what failed.
bool enter_practice_folder(char* reason, std::size_t reason_size);

}  // namespace dorva

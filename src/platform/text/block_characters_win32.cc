/*
 * Answers yes without a locale query, unlike the POSIX version.
 */
#include "platform/text/block_characters.h"

namespace dorva {

bool block_characters_shown() { return true; }

}  // namespace dorva

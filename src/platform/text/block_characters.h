// Whether the block characters of a bar chart can be shown: a UTF-8 locale
// on POSIX (the sheet itself is UTF-8 whatever the locale), always on the
// Windows console and in Windows' redirected UTF-8 text.
#pragma once

namespace dorva {

bool block_characters_shown();

}  // namespace dorva

// dorva text KIND [--count N] [--seed N] [-o FILE] writes a text to practise
// on, laid out as a practice file: common words, contacts as operators key
// them, or Q-codes and abbreviations. Status 0, 2 for a bad argument, a word
// list that cannot be read or an output that cannot be written.
#pragma once

namespace dorva {

// `argv[0]` is "text".
int text_command(int argc, const char* const* argv);

}  // namespace dorva

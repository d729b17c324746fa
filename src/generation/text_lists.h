// The lists that 'dorva text' draws from, compiled into dorva from
// data/texts: the common words of Italian and of English, one a line, and
// the abbreviations, each line "ABBREVIATION<tab>meaning<tab>significato".
#pragma once

#include <cstddef>

namespace dorva {

struct ListBytes {
  const unsigned char* bytes;
  std::size_t size;
};

extern const ListBytes ITALIAN_WORDS;
extern const ListBytes ENGLISH_WORDS;
extern const ListBytes ABBREVIATIONS;

}  // namespace dorva

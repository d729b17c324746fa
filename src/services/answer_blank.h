// The bytes that both answer rules skip: space, tab and line feed.
#pragma once

#include <cstdint>

namespace dorva {

inline bool is_answer_blank(std::uint8_t byte) { return byte == 0x20 || byte == 0x09 || byte == 0x0A; }

}  // namespace dorva

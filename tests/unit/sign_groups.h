// Signs shown as text for a test's expectation, and texts made in UTF-16.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "marking/copy_reader.h"

namespace dorva {

// The signs as groups split by '|', code points past ASCII as \u escapes.
inline std::string groups_text(const Signs& signs) {
  std::string out;
  for (int i = 0; i < signs.count; ++i) {
    if (i > 0 && signs.group[i] != signs.group[i - 1]) out += '|';
    if (signs.sign[i] < 0x80) {
      out += static_cast<char>(signs.sign[i]);
    } else {
      char hex[12];
      std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(signs.sign[i]));
      out += hex;
    }
  }
  return out;
}

// UTF-8 text as UTF-16, little or big end first, with its byte-order mark.
inline std::string utf16(const std::string& utf8, bool little = true) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  for (std::size_t at = 0; at < utf8.size();) {
    Decoded c = decode_character(bytes + at, utf8.size() - at, TextEncoding::utf8);
    at += static_cast<std::size_t>(c.length);
    std::uint32_t units[2] = {c.code_point, 0};
    int count = 1;
    if (c.code_point >= 0x10000) {
      units[0] = 0xD800 + ((c.code_point - 0x10000) >> 10);
      units[1] = 0xDC00 + ((c.code_point - 0x10000) & 0x3FF);
      count = 2;
    }
    for (int i = 0; i < count; ++i) {
      char low = static_cast<char>(units[i] & 0xFF);
      char high = static_cast<char>(units[i] >> 8);
      out += little ? std::string{low, high} : std::string{high, low};
    }
  }
  return out;
}

}  // namespace dorva

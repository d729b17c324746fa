// The inside of a JSON string, for the marks and the progress that scripts
// read: the caller writes the quotes around it.
#pragma once

#include <string_view>

#include "marking/text_out.h"

namespace dorva {

// `text` as it stands, with '"' and '\' escaped and control bytes (below
// 20h) as \u00XX; other bytes, UTF-8 included, go out unchanged.
void put_json_text(TextOut& out, std::string_view text);

// One sign in UTF-8, escaped as put_json_text escapes it.
void put_json_sign(TextOut& out, char32_t sign);

// `text` as a whole JSON string, in its quotes.
void put_json_string(TextOut& out, std::string_view text);

}  // namespace dorva

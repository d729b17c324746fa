// The copy as the operator types it at `dorva copy`: the groups finished so
// far and the group being typed, with the dialogue's editing keys. Space or
// Enter ends a group, Esc clears the group being typed, Backspace at the
// start of an empty group takes the last group back for editing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "marking/text_out.h"
#include "morse/text_reader.h"
#include "platform/keys/keys.h"
#include "services/answer_editor.h"

namespace dorva {

// Bytes of code page 437 typed, blanks between groups included.
inline constexpr int MAX_TYPED_BYTES = 4096;
inline constexpr int MAX_TYPED_GROUP = 32;

struct CopyTyping {
  char finished[MAX_TYPED_BYTES];  // the finished groups, each followed by a blank
  int finished_length;
  int groups;          // finished groups
  AnswerEditor group;  // the group being typed
};

enum class TypingResult { typed, refused, break_key };

void typing_start(CopyTyping& typing);
TypingResult apply_copy_key(CopyTyping& typing, Key key);

enum class PipedCopy { TYPED, TOO_LONG };

// A copy piped in, typed as the screen types it: each character of `bytes`
// (read in `encoding`, a byte-order mark left out) is the key redirected
// input makes of it, 7Fh as well as 08h takes back a character, 1Bh clears
// the group, Ctrl+D (04h) ends the copy. TOO_LONG when the groups do not fit.
PipedCopy type_piped_copy(CopyTyping& typing, const std::uint8_t* bytes, std::size_t length, TextEncoding encoding);

// The whole copy as UTF-8 text, the group being typed included.
void put_typed_copy(const CopyTyping& typing, TextOut& out);

}  // namespace dorva

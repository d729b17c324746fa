// The full screen that `dorva copy` takes the copy on: a header with the
// file's name and speed, the groups typed so far with the one being typed,
// and a line of the keys. It is shown through the dialogue's console (the
// cell grid, one update per batch of keys, the terminal put back as it was
// found on every way out). The text sent is never shown.
#pragma once

#include <cstdint>

#include "commands/copy_sound.h"
#include "marking/copy_reader.h"
#include "marking/copy_typing.h"
#include "platform/screen/screen.h"

namespace dorva {

struct CopyScreenStart {
  const char* file;  // as given
  unsigned wpm;
  unsigned effective_wpm;
  std::uint32_t groups;   // groups to be sent
  CopySound* sound;       // playing while the copy is typed; stopped at the end
  std::uint64_t samples;  // of the whole sound
  const char* band = "";  // the band's conditions, briefly; empty for none
};

struct CopyScreen {
  Screen screen;
  CopyTyping typing;
  bool asking_to_end;                   // F10 or Ctrl+D came while the sound plays: the question is shown
  bool ended_early;                     // the copy ended while the sound played
  std::uint32_t groups_sent;            // ended_early: the groups whose sound had ended
  char copy_text[MAX_TYPED_BYTES * 3];  // the copy as UTF-8, for the reader
};

// Standard input and output are both the terminal: the copy is typed there.
bool input_is_typed_at_terminal();

// The marked sheet stays on the terminal until a key says it has been read;
// a script's run goes on at once.
void wait_after_sheet();

// Draws the whole screen for the copy typed so far, as take_typed_copy
// shows it after every batch of keys.
void draw_copy_screen(CopyScreen& copy, const CopyScreenStart& start);

// Takes the copy on the screen into `copied`: 0 once it is ended (F10, Ctrl+D),
// 130 after Ctrl+C, 2 when the terminal cannot show the screen. A
// termination from outside ends the process as it would have. While the
// sound plays, F10 or Ctrl+D asks first; a second one ends the copy, any
// other key takes the question back and does what it does. A copy ended
// while the sound played says so, with the groups sent by then.
int take_typed_copy(CopyScreen& copy, const CopyScreenStart& start, Signs& copied);

}  // namespace dorva

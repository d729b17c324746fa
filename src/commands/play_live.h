// Playing a text on the sound card as it is made: a buffer at a time from a
// SampleSource, in the same memory whatever the length of the text. On a
// terminal one status line shows the elapsed and remaining time, the groups
// sent and the speed, a few times a second; Space pauses and goes on, q or
// Esc stops, Ctrl+C stops at once. Every stop fades the tone out. With
// standard input piped there are no keys and no status line.
#pragma once

#include "morse/sample_source.h"

namespace dorva {

enum class LivePlayEnd { finished, stopped_by_key, interrupted, no_sound };

struct LivePlayResult {
  LivePlayEnd end;
  int signal_number;  // interrupted: the signal that came; 0 for Ctrl+C typed as a key
  char message[200];  // no_sound: the whole line for standard error, without its line end
};

// Sets up the process (process_start: the signals of a run with a terminal,
// in place of stop_signals'), opens the sound device, plays the source to
// its end or to a stop, and gives the terminal back as it found it. A
// signal that stop_signals recorded before ends it at once, with no sound.
// no_sound: the device or its library is missing or busy, or the device
// failed while playing; the line names `command` ("play"). A terminal that
// cannot be written ends nothing but the status line.
LivePlayResult play_live(SampleSource& source, const char* command);

}  // namespace dorva

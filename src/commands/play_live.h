// Plays a sound on the system's sound device, as it is made: the keys and the
// status line when dorva runs in a terminal.
#pragma once

#include "morse/sample_source.h"

enum class LivePlayEnd { finished, stopped_by_key, interrupted, no_sound, write_failed };
struct LivePlayResult { LivePlayEnd end; int signal_number; char message[200]; };
LivePlayResult play_live(SampleSource& source);   // keys and status line only on a terminal

#include "commands/copy_take.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "commands/error_line.h"
#include "commands/exit_status.h"
#include "commands/play_live.h"
#include "marking/copy_reader.h"
#include "marking/copy_typing.h"
#include "marking/practice_text.h"
#include "marking/text_out.h"
#include "morse/morse_timing.h"
#include "platform/files/input_file.h"
#include "platform/process/stop_signals.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

// Starts the sound of the text, from the bytes already read for the marking.
void start_sound(const SoundOptions& options) {
  CopyState& state = copy_state();
  PracticeText& text = state.work.file;
  MorseSound sound{SAMPLE_RATE, options.wpm, options.effective_wpm, options.tone_hz, options.volume_db, options.band};
  morse_stream_start(state.stream, practice_sound_input(text), text.encoding, sound, text.check.samples,
                     text.check.groups);
}

// A copy ended while the sound played is marked against the groups whose
// sound had ended: those the screen counted as sent. The sound and the
// marking read the text's groups alike, the header left out of both.
// Returns the groups kept.
int keep_groups_sent(Signs& sent, std::uint32_t sound_groups_done) {
  int kept = static_cast<int>(std::min<std::uint32_t>(sound_groups_done, static_cast<std::uint32_t>(sent.groups)));
  int count = 0;
  while (count < sent.count && sent.group[count] < kept) ++count;
  sent.count = count;
  sent.groups = kept;
  return kept;
}

// Standard input piped: the sound first, then the copy that was piped in.
int take_piped_copy(const char* command) {
  CopyState& state = copy_state();
  SampleSource source = morse_sample_source(state.stream);
  LivePlayResult result = play_live(source, command);
  // Ended by a signal, the copy ends by it, as play does: Ctrl+C's SIGINT
  // gives 130, another its own status. Nothing is marked.
  if (result.end == LivePlayEnd::interrupted) end_by_signal(result.signal_number != 0 ? result.signal_number : SIGINT);
  if (result.end == LivePlayEnd::no_sound) {
    // The live player's message is a whole line of its own.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", result.message);
    complain(command, tr("the sound was not played; the copy is marked all the same"));
  }
  // A break while the copy is awaited ends it at once, nothing marked.
  piped_read_start();
  std::size_t length = 0;
  WholeFileRead read = read_whole_file("-", state.typed, sizeof state.typed, length);
  piped_read_end();
  if (read.too_long) {
    complain(command, tr("the copy on standard input holds more than 65536 characters"));
    return STATUS_TROUBLE;
  }
  if (!read.ok) {
    complain_unreadable(command, tr("standard input"), tr("cannot be read"), read.reason);
    return STATUS_TROUBLE;
  }
  // The copy piped in is typed key by key, as at the screen.
  MarkingWork& work = state.work;
  work.copy_encoding = copy_text_encoding(state.typed, length, EncodingChoice::automatic, work.sent);
  // The screen's typing holds it, as it holds a copy typed there.
  CopyScreen& screen = state.screen;
  typing_start(screen.typing);
  bool whole = type_piped_copy(screen.typing, state.typed, length, work.copy_encoding) == PipedCopy::TYPED;
  TextOut text{screen.copy_text, sizeof screen.copy_text};
  put_typed_copy(screen.typing, text);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(screen.copy_text);
  if (!whole || read_signs(bytes, text.length, TextEncoding::utf8, work.copied) != ReadTrouble::none) {
    complain(command, tr("the copy holds more than 2048 characters"));
    return STATUS_TROUBLE;
  }
  return STATUS_PASSED;
}

}  // namespace

CopyState& copy_state() {
  static CopyState state;
  return state;
}

TakenCopy take_copy(const char* command, const char* shown_name, const SoundOptions& sound) {
  CopyState& state = copy_state();
  MarkingWork& work = state.work;
  const TextCheck& check = work.file.check;
  start_sound(sound);
  TakenCopy taken{STATUS_PASSED, -1, work.sent.groups};
  state.screen.ended_early = false;
  if (input_is_typed_at_terminal()) {
    // The copy typed at the screen is held in UTF-8.
    work.copy_encoding = TextEncoding::utf8;
    static char band[200];
    describe_band(sound.band, band, sizeof band, BandText::BRIEF);
    CopyScreenStart start{shown_name, sound.wpm, sound.effective_wpm, check.groups, &state.sound, check.samples, band};
    copy_sound_start(state.sound, morse_sample_source(state.stream));
    taken.status = take_typed_copy(state.screen, start, work.copied);
  } else {
    taken.status = take_piped_copy(command);
  }
  if (taken.status != STATUS_PASSED || !state.screen.ended_early) return taken;
  taken.groups_sent = keep_groups_sent(work.sent, state.screen.groups_sent);
  if (taken.groups_sent == 0) {
    complain(command, tr("the copy was ended before the first group was sent: nothing to mark"));
    taken.status = STATUS_TROUBLE;
  }
  return taken;
}

}  // namespace dorva

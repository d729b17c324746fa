/*
 * Runs the play command from its arguments to a WAV file or the sound device, and returns the exit
 * status. play_command goes through one open file twice. check_text comes first and yields the
 * encoding, the number of samples and the characters without a code; after a rewind, the
 * MorseStream takes those results and makes samples as write_wav or play_on_device asks for them.
 * Refusals that rest on the names or the text therefore come before any output is opened or any
 * sound is made.
 */
#include "commands/play.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "commands/error_line.h"
#include "commands/play_live.h"
#include "commands/play_options.h"
#include "morse/morse_stream.h"
#include "morse/text_check.h"
#include "morse/wav_header.h"
#include "platform/files/file_place.h"
#include "platform/files/input_file.h"
#include "platform/files/output_file.h"
#include "platform/process/stop_signals.h"
#include "platform/text/language.h"
#include "platform/text/utf8.h"

namespace dorva {
namespace {

// Kept untranslated here; play_command passes it to tr when it prints it, since a constant is
// fixed before any language can be chosen.
constexpr const char* HELP = tr_noop(
    "Usage: dorva play [OPTION]... FILE\n"
    "Sends FILE (a practice file or any text; - for standard input) as Morse code\n"
    "on the sound device, or writes it as a WAV file. A second of silence comes\n"
    "first; any run of blanks and line ends is one word space.\n"
    "\n"
    "      --wpm N         character speed in words per minute, 5 to 60 (20)\n"
    "      --farnsworth N  effective speed: the spaces stretch to N wpm, 5 to the\n"
    "                      character speed (no stretch)\n"
    "      --tone HZ       tone in Hz, 300 to 1500 (600)\n"
    "      --volume DB     the tone's peak in dB below full scale, 0 to 60 (6)\n"
    "      --wav OUT       write a WAV file (16-bit mono PCM, 48000 Hz) instead of\n"
    "                      playing; - writes it to standard output\n"
    "      --encoding NAME how FILE is read: utf-8, utf-16, cp437 or cp1252 (by\n"
    "                      default found from FILE itself)\n"
    "      --strict        refuse a text with a character that has no Morse code\n"
    "                      (but '#'), instead of leaving it out\n"
    "\n"
    "The band's conditions (none by default):\n"
    "      --snr DB        white noise: the tone's power against the noise's in the\n"
    "                      band, -10 to 30\n"
    "      --band HZ       the receiver's band around the tone, 250 to 3000 (500)\n"
    "      --qsb DB        fading of the signal as deep as DB, 0 to 30\n"
    "      --qsb-rate HZ   fades a second, 0.05 to 2 (0.2)\n"
    "      --qrn LEVEL     static crashes and clicks, 0 to 3\n"
    "      --qrm N         other stations near the tone, 0 to 5\n"
    "      --fist PERCENT  each length strays by up to PERCENT, 0 to 30\n"
    "      --weight R      a dash of R dots, 2.5 to 4.5 (3)\n"
    "      --seed N        the random numbers' seed, 0 to 999999 (drawn and shown\n"
    "                      when not given): the same seed makes the same sound\n"
    "  -h, --help          show this help and exit\n"
    "\n"
    "While playing in a terminal: Space pauses and resumes, q or Esc stops.\n"
    "Prosigns are written <AR> <SK> <KN> <BT> <BK> <SOS>. Typographic quotes and\n"
    "dashes are sent as ' \" -, an accented letter without a code as its letter;\n"
    "any other character without a code ('#' among them) is left out, with a note.\n"
    "\n"
    "Exit status: 0 done, 2 bad option, 57 OUT or output not writable,\n"
    "65 a control character (with --strict any with no Morse code) or nothing to\n"
    "send, 66 FILE unreadable, 69 no sound device, 130 break key, 128+n signal n.\n"
    "More: man dorva\n");

// The reader's view of an open file.
std::size_t read_file(void* context, std::uint8_t* out, std::size_t capacity, bool* failed) {
  std::FILE* file = static_cast<std::FILE*>(context);
  std::size_t got = std::fread(out, 1, capacity, file);
  // Bytes read before an error are handed over first. The stream's error flag stays set, so the
  // later call that gets nothing reports the failure; a plain end of file also gives 0 but leaves
  // *failed alone.
  if (got == 0 && std::ferror(file)) *failed = true;
  return got;
}

bool rewind_file(void* context) {
  std::FILE* file = static_cast<std::FILE*>(context);
  // fseek clears the end-of-file mark but not the error mark. An old error left standing would
  // make read_file take the end of the next pass for a failure.
  std::clearerr(file);
  return std::fseek(file, 0, SEEK_SET) == 0;
}

// "'€' (U+20AC)", "'è' (byte 8Ah)", "the byte 01h": the character as the
// text holds it.
void name_character(const TextItem& item, TextEncoding encoding, char* out, std::size_t size) {
  std::uint32_t cp = item.code_point;
  // C0 controls, DEL, the C1 range and the two Unicode line separators are named by number only:
  // printed raw, they could break the message's line or act on the terminal.
  bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
  char glyph[8];
  // A UTF-8 character takes at most 4 bytes, so the terminator fits in the 8.
  glyph[utf8_write(cp, glyph)] = '\0';
  // In a single-byte encoding the byte is what the user can find in the file, so it is shown in
  // place of the code point.
  if (is_single_byte(encoding)) {
    if (control) {
      std::snprintf(out, size, tr("the byte %02Xh"), item.byte);
    } else {
      std::snprintf(out, size, tr("'%s' (byte %02Xh)"), glyph, item.byte);
    }
  } else if (control) {
    std::snprintf(out, size, tr("the character U+%04X"), static_cast<unsigned>(cp));
  } else {
    std::snprintf(out, size, "'%s' (U+%04X)", glyph, static_cast<unsigned>(cp));
  }
}

const char* shown_name(const char* file) { return std::strcmp(file, "-") == 0 ? tr("standard input") : file; }

// Takes a check that failed, or one that is ok but breaks --strict. The tests below each settle
// one result; whatever they do not name falls through to the last message, so a new
// TextCheckResult needs its own branch here or it would be reported as a character with no Morse
// code.
int refuse_text(const PlayOptions& options, const TextCheck& check) {
  const char* name = shown_name(options.file);
  if (check.result == TextCheckResult::read_failed) {
    error_line(tr("dorva play: cannot read %s"), name);
    return STATUS_UNREADABLE;
  }
  if (check.result == TextCheckResult::nothing_to_send) {
    error_line(tr("dorva play: %s holds no character to send"), name);
    return STATUS_NOT_SENDABLE;
  }
  if (check.result == TextCheckResult::not_decoded) {
    error_line(tr("dorva play: %s, line %u, column %u: the byte %02Xh begins no %s character; nothing was sent"), name,
               static_cast<unsigned>(check.no_code.line), static_cast<unsigned>(check.no_code.column),
               static_cast<unsigned>(check.no_code.byte), encoding_name(check.encoding));
    return STATUS_NOT_SENDABLE;
  }
  // A control character, or under --strict the first character left out.
  const TextItem& item = check.result == TextCheckResult::no_code ? check.no_code : check.first_foreign;
  // With --strict the result is still ok, which is why the item then comes from first_foreign and
  // not from no_code.
  char character[64];
  name_character(item, check.encoding, character, sizeof character);
  error_line(tr("dorva play: %s, line %u, column %u: %s has no Morse code; nothing was sent"), name,
             static_cast<unsigned>(item.line), static_cast<unsigned>(item.column), character);
  return STATUS_NOT_SENDABLE;
}

// Gives one line however many characters are left out: the total, and the place of the first only.
void note_left_out(const PlayOptions& options, const TextCheck& check) {
  if (check.left_out == 0) return;
  char character[64];
  name_character(check.first_left_out, check.encoding, character, sizeof character);
  error_line(tr("dorva play: note: characters with no Morse code are left out "
                "(%llu in %s, the first %s at line %u, column %u)"),
             static_cast<unsigned long long>(check.left_out), shown_name(options.file), character,
             static_cast<unsigned>(check.first_left_out.line), static_cast<unsigned>(check.first_left_out.column));
}

// The conditions in force, the seed among them, so that the same sound can
// be made again.
void note_band(const PlayOptions& options) {
  char conditions[200];
  describe_band(options.band, conditions, sizeof conditions);
  // An empty description means that there is nothing to report, and no line is printed.
  if (conditions[0] != '\0') error_line(tr("dorva play: the band: %s"), conditions);
}

// The names refused before anything is read or made, with their line: a
// device's name as FILE, OUT a folder or a device's name, and OUT that is
// FILE itself. 0 when none is.
int refuse_names(const PlayOptions& options) {
  char reason[120];
  if (device_name_refused(options.file, FileUse::READ)) {
    file_reason(FILE_DEVICE_NAME, reason, sizeof reason);
    error_line(tr("dorva play: cannot read %s: %s"), options.file, reason);
    return STATUS_UNREADABLE;
  }
  // Without --wav there is no OUT to compare, and same_file must not be reached with a null name.
  if (options.wav == nullptr) return 0;
  if (int refusal = output_file_refusal(options.wav)) {
    file_reason(refusal, reason, sizeof reason);
    error_line(tr("dorva play: cannot write %s: %s"), options.wav, reason);
    return STATUS_OUTPUT_FAILED;
  }
  // The two DashStream values tell what "-" means on each side: standard output for OUT, standard
  // input for FILE. The test has to come before OUT is opened, while the text is still there to be
  // kept.
  if (same_file(options.wav, DashStream::OUTPUT, options.file, DashStream::INPUT)) {
    const char* out = std::strcmp(options.wav, "-") == 0 ? tr("standard output") : options.wav;
    error_line(tr("dorva play: %s is FILE itself: the WAV file would replace the text; nothing was written"), out);
    return STATUS_TROUBLE;
  }
  return 0;
}

// Writes the whole sound as a WAV file, or nothing under OUT's name.
int write_wav(MorseStream& stream, const PlayOptions& options, std::uint64_t samples) {
  const char* shown = std::strcmp(options.wav, "-") == 0 ? tr("standard output") : options.wav;
  // Tested before the output is opened, so a text that is too long leaves no file behind.
  if (samples > WAV_MAX_SAMPLES) {
    error_line("%s", tr("dorva play: the text is too long for one WAV file (4 GiB at most); split it"));
    return STATUS_NOT_SENDABLE;
  }
  // Signals are watched from before the output exists, so that one arriving during the writing is
  // seen by the loop below, which can still discard the file.
  stop_signals_start();
  static OutputFile out;
  char error[200];
  if (!output_file_open(out, options.wav, error, sizeof error)) {
    error_line(tr("dorva play: cannot write %s: %s"), shown, error);
    return STATUS_OUTPUT_FAILED;
  }
  // The header goes first and already holds the final length, taken from the check. Nothing has to
  // be patched afterwards, so OUT may be a pipe; in return the loop must write exactly `samples`
  // samples.
  std::uint8_t header[WAV_HEADER_BYTES];
  wav_header(header, SAMPLE_RATE, samples);
  bool written = std::fwrite(header, 1, sizeof header, out.stream) == sizeof header;
  // Static, which keeps these two 16 KiB blocks off the stack; with `out` static as well, two
  // calls must not overlap.
  static std::int16_t buffer[8192];
  static std::uint8_t bytes[2 * 8192];
  std::uint64_t left = samples;
  while (written && left > 0) {
    // The last block is the short one: 20000 samples go out as 8192, 8192 and 3616.
    std::size_t want = left < 8192 ? static_cast<std::size_t>(left) : 8192;
    std::size_t got = morse_stream_fill(stream, buffer, want);
    // A text that changed since its check still makes the length the header says.
    for (std::size_t i = got; i < want; ++i) buffer[i] = 0;
    // WAV samples are little-endian. Splitting them by hand gives the same file on any machine: -2
    // is FFFEh and is written as FE, then FF.
    for (std::size_t i = 0; i < want; ++i) {
      auto sample = static_cast<std::uint16_t>(buffer[i]);
      bytes[2 * i] = static_cast<std::uint8_t>(sample);
      bytes[2 * i + 1] = static_cast<std::uint8_t>(sample >> 8);
    }
    written = std::fwrite(bytes, 1, 2 * want, out.stream) == 2 * want;
    left -= want;
    // Looked at once a block, after its write. The output is discarded before end_by_signal, which
    // must not return: the loop would go on writing to a discarded file.
    if (int signal_number = stop_signal()) {
      output_file_discard(out);
      end_by_signal(signal_number);
    }
  }
  if (!written) {
    // The reason is copied before the discard, whose own file calls could change errno.
    std::snprintf(error, sizeof error, "%s", std::strerror(errno));
    output_file_discard(out);
    error_line(tr("dorva play: cannot write %s: %s"), shown, error);
    return STATUS_OUTPUT_FAILED;
  }
  // Success is reported only after the commit, since an output that took every write can still
  // fail here.
  if (!output_file_commit(out, error, sizeof error)) {
    error_line(tr("dorva play: cannot write %s: %s"), shown, error);
    return STATUS_OUTPUT_FAILED;
  }
  return STATUS_DONE;
}

// Unlike write_wav, this takes no sample count: play_live draws from the source and tells how it
// ended, and the switch turns that into a status.
int play_on_device(MorseStream& stream, const PlayOptions& options) {
  SampleSource source = morse_sample_source(stream);
  static char band[200];
  describe_band(options.band, band, sizeof band, BandText::BRIEF);
  source.band = band;
  LivePlayResult result = play_live(source, "play");
  switch (result.end) {
    case LivePlayEnd::finished:
    // Stopping with a key is the user's choice, not a failure, so it gives the same status as
    // playing to the end.
    case LivePlayEnd::stopped_by_key: return STATUS_DONE;
    // When no signal number came with the interruption it counts as SIGINT, the break key. The
    // case has no break: it relies on end_by_signal not returning, or control would reach the
    // message for a missing device.
    case LivePlayEnd::interrupted: end_by_signal(result.signal_number != 0 ? result.signal_number : SIGINT);
    case LivePlayEnd::no_sound: break;
  }
  // The live player's message is the whole line, its advice included.
  std::fprintf(stderr, "%s\n", result.message);
  return STATUS_NO_SOUND;
}

}  // namespace

// The order of the steps matters: names, opening, check, rewind, notes, then sound. Each step can
// end the command with its own status, and the later ones rely on what the earlier ones settled.
int play_command(int argc, const char* const* argv) {
  PlayArguments arguments = parse_play_arguments(argc, argv);
  if (arguments.parse == PlayParse::help) {
    std::fputs(tr(HELP), stdout);
    // stdout is buffered, so a full disk or a closed pipe may show only at the flush; without it,
    // help that never arrived would count as done.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? STATUS_DONE : STATUS_OUTPUT_FAILED;
  }
  if (arguments.parse == PlayParse::refused) {
    error_line(tr("dorva play: %s; see 'dorva play --help'"), arguments.message);
    return STATUS_TROUBLE;
  }
  const PlayOptions& options = arguments.options;
  if (int refused = refuse_names(options)) return refused;
  std::FILE* file = nullptr;
  char error[200];
  switch (input_file_open(options.file, &file, error, sizeof error)) {
    case InputOpen::ok: break;
    case InputOpen::too_long:
      // The shift by 20 turns the limit from bytes into MiB.
      error_line(tr("dorva play: %s is longer than %llu MiB: save it to a file and play that"),
                 shown_name(options.file), static_cast<unsigned long long>(SPOOL_LIMIT >> 20));
      return STATUS_UNREADABLE;
    case InputOpen::unreadable:
      error_line(tr("dorva play: cannot read %s: %s"), shown_name(options.file), error);
      return STATUS_UNREADABLE;
  }
  // The check and the stream both read through this input, so `file` has to stay open until the
  // sending is over.
  ByteInput input{read_file, rewind_file, file};
  MorseSound sound{SAMPLE_RATE, options.wpm, options.effective_wpm, options.tone_hz, options.volume_db, options.band};
  // The timing comes from the same `sound` that the stream gets below. If the two differed,
  // check.samples would no longer be the length of what is sent, and the WAV header would be
  // wrong.
  MorseTiming timing = sound_timing(sound);
  TextCheck check = check_text(input, timing, options.encoding);
  if (check.result != TextCheckResult::ok) return refuse_text(options, check);
  // Characters left out do not fail the check by themselves; only --strict makes the foreign ones
  // a refusal.
  if (options.strict && check.foreign_left_out > 0) return refuse_text(options, check);
  // The check has already read from this file, and the sending must start at the first byte again.
  // A stream that cannot seek would end here.
  if (!rewind_file(file)) {
    error_line(tr("dorva play: cannot read %s again"), shown_name(options.file));
    return STATUS_UNREADABLE;
  }
  // The notes wait until the text can no longer be refused, so a refusal stands alone, and they
  // are out before a long playing begins.
  note_left_out(options, check);
  note_band(options);
  static MorseStream stream;
  // The stream is given the encoding the check settled on, not options.encoding, so both passes
  // decode the bytes alike.
  morse_stream_start(stream, input, check.encoding, sound, check.samples, check.groups);
  int status = options.wav != nullptr ? write_wav(stream, options, check.samples) : play_on_device(stream, options);
  // Closed only now because the stream reads the text as the samples are asked for, not all at its
  // start.
  std::fclose(file);
  return status;
}

}  // namespace dorva

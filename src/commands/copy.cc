/*
 * Runs a copying session: loads a practice file, has the operator's copy taken while it is sent,
 * then marks and reports it. copy_command checks the arguments, reads the text into
 * copy_state().work and refuses what cannot be sent or marked. take_and_mark_copy does the rest
 * and gets no text in its request, so its caller must have filled that same work first. A take
 * that does not end with STATUS_PASSED is not marked, and its status becomes the command's.
 */
#include "commands/copy.h"

#include <cstdio>
#include <cstring>

#include "commands/copy_screen.h"
#include "commands/copy_take.h"
#include "commands/error_line.h"
#include "commands/exit_status.h"
#include "commands/mark_output.h"
#include "commands/play_options.h"
#include "marking/marking_work.h"
#include "marking/practice_text.h"
#include "morse/morse_timing.h"
#include "morse/text_check.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

constexpr const char* USAGE = tr_noop(
    // Shown as it is, not a printf format. xgettext:no-c-format
    "Usage: dorva copy [--wpm N] [--farnsworth N] [--tone HZ] [--volume DB]\n"
    "                  [--max-errors N | --rules NAME] [--json] [--sheet OUT]\n"
    "                  [--encoding NAME] [--strict] [--no-history] FILE\n"
    "Takes your copy of the practice file FILE as you type it, then marks it as\n"
    "'dorva check' does. Space or Enter ends a group, Esc clears the group being\n"
    "typed, Backspace, the arrows, Home and End edit it; F10 or Ctrl+D ends the\n"
    "copy (pressed twice while FILE is still sent, which marks the groups sent)\n"
    "and Ctrl+C leaves without a mark. With standard input piped, FILE is sent\n"
    "as Morse code to its end and the copy is read from standard input as typed.\n"
    "\n"
    "  --wpm N          character speed, 5 to 60 (20)\n"
    "  --farnsworth N   effective speed, 5 to the character speed\n"
    "  --tone HZ        tone in Hz, 300 to 1500 (600)\n"
    "  --volume DB      the tone's peak in dB below full scale, 0 to 60 (6)\n"
    "  --max-errors N   errors allowed (default 5 % of the characters)\n"
    "  --rules NAME     mark by a receiving test's rule: it, fcc1, fcc13, fcc20,\n"
    "                   rsgb or nzart (see 'dorva exam --help')\n"
    "  --json           the mark as one JSON object instead of the sheet\n"
    "  --sheet OUT      write the marked sheet to OUT as well\n"
    "  --encoding NAME  how FILE is read: utf-8, utf-16, cp437 or cp1252 (by\n"
    "                   default found from FILE itself)\n"
    "  --strict         refuse FILE when it holds a character that has no Morse\n"
    "                   code (but '#'), instead of leaving it out\n"
    "  --no-history     add no line to the history\n"
    "  --snr DB, --band HZ, --qsb DB, --qsb-rate HZ, --qrn LEVEL, --qrm N,\n"
    "  --fist PERCENT, --weight R, --seed N\n"
    "                   the band's conditions, as 'dorva play --help' says\n"
    "\n"
    "Exit status: 0 passed, 1 not passed, 2 trouble, 130 break key.\n");

// Two bases let each option reader fill its own part of one object, while file is the only operand
// copy accepts, since the copy itself is typed or piped.
struct CopyArguments : SoundOptions, MarkOptions {
  const char* file = nullptr;
};

// Unlike in check, ENCODING here says how FILE is read.
constexpr OptionEntry COPY_OPTIONS[] = {WPM_OPTION,      FARNSWORTH_OPTION, TONE_OPTION,       VOLUME_OPTION,
                                        ENCODING_OPTION, SEED_OPTION,       SNR_OPTION,        BAND_OPTION,
                                        QSB_OPTION,      QSB_RATE_OPTION,   QRN_OPTION,        QRM_OPTION,
                                        FIST_OPTION,     WEIGHT_OPTION,     MAX_ERRORS_OPTION, JSON_OPTION,
                                        SHEET_OPTION,    NO_HISTORY_OPTION, RULES_OPTION,      STRICT_OPTION};

// Takes one option or operand of copy; false, the phrase in `why`, to refuse it.
bool take_argument(const OptionItem& item, CopyArguments& out, Refusal& why) {
  if (item.kind == OptionItemKind::OPERAND) return take_operand(item, out.file, why);
  // Each option is offered to both readers in turn, the mark reader only if the sound reader did
  // not refuse. A reader must therefore answer an option that is not its own with something other
  // than REFUSED: --wpm 25 also passes through take_mark_option.
  return take_sound_option(item, out, why) != SoundOptionTaken::REFUSED &&
         take_mark_option(item, out, why) != MarkOptionTaken::REFUSED;
}

// 0 when read; -1 after --help; else the status.
int read_arguments(int argc, const char* const* argv, CopyArguments& out) {
  // Only the sound half is assigned, leaving file and the mark settings at their own defaults. It
  // has to come before parsing, or it would overwrite the options just read.
  static_cast<SoundOptions&>(out) = default_sound_options();
  Refusal why{};
  auto take = [&out](const OptionItem& item, Refusal& refusal) { return take_argument(item, out, refusal); };
  if (int status = arguments_status("copy", read_command_line(argc, argv, COPY_OPTIONS, why, take), why)) {
    return status;
  }
  if (out.file == nullptr) return refuse_line("copy", tr("FILE is needed"));
  if (std::strcmp(out.file, "-") == 0) return refuse_line("copy", tr("FILE cannot be standard input"));
  // Called once the whole line is read, so settings that depend on each other can be settled
  // whatever their order: --farnsworth may be at most the --wpm speed, yet may stand before it.
  if (!finish_sound_options(out, why)) return refuse_line("copy", why.text);
  return 0;
}

}  // namespace

int copy_command(int argc, const char* const* argv) {
  CopyArguments arguments;
  int refused = read_arguments(argc, argv, arguments);
  if (refused == -1) {
    std::fputs(tr(USAGE), stdout);
    return std::fflush(stdout) == 0 ? 0 : STATUS_TROUBLE;
  }
  if (refused != 0) return refused;
  if (!sheet_path_allowed("copy", arguments.sheet, arguments.file, nullptr)) return STATUS_TROUBLE;
  // A reference to the shared state, not a local: take_copy is given no text and
  // take_and_mark_copy looks for it here.
  MarkingWork& work = copy_state().work;
  char reason[120] = "";
  ReadTrouble trouble =
      read_practice_text(arguments.file, arguments.encoding,
                         sound_timing(MorseSound{SAMPLE_RATE, arguments.wpm, arguments.effective_wpm, arguments.tone_hz,
                                                 arguments.volume_db, arguments.band}),
                         work.file, work.sent, reason, sizeof reason);
  // Only a failed read carries a reason worth showing. The other troubles, and a file without
  // signs to send, share one line that points to 'dorva check', which tells them apart.
  if (trouble == ReadTrouble::unreadable) {
    complain_unreadable("copy", arguments.file, tr("cannot be read"), reason);
    return STATUS_TROUBLE;
  }
  if (trouble != ReadTrouble::none || work.sent.count == 0) {
    complain("copy", tr("FILE is not a practice file dorva can mark (see 'dorva check')"));
    return STATUS_TROUBLE;
  }
  // The sound is of the text as it is marked.
  if (work.file.check.result != TextCheckResult::ok) {
    complain("copy", tr("FILE cannot be sent as Morse code: see 'dorva play FILE'"));
    return STATUS_TROUBLE;
  }
  if (arguments.strict && work.file.check.foreign_left_out > 0) {
    complain("copy", tr("FILE holds a character without a Morse code: see 'dorva play --strict FILE'"));
    return STATUS_TROUBLE;
  }
  // The same object is passed twice, once for its SoundOptions base and once for its MarkOptions
  // base.
  return take_and_mark_copy(CopyRequest{"copy", arguments.file, arguments, arguments});
}

// Gives other callers of take_and_mark_copy the work to fill with the text and its signs before
// they call it.
MarkingWork& copy_work() { return copy_state().work; }

int take_and_mark_copy(const CopyRequest& request) {
  MarkingWork& work = copy_state().work;
  const SoundOptions& sound = request.sound;
  TakenCopy taken = take_copy(request.command, request.name, sound);
  // STATUS_PASSED means here that the copy was taken to its end, not that it passed the mark. Any
  // other status, as after Ctrl+C, returns before mark_signs, so no sheet or history line is put
  // out.
  if (taken.status != STATUS_PASSED) return taken.status;
  const MarkOptions& mark = request.mark;
  mark_signs(work, mark.max_errors, mark.rule);
  char band[200];
  char band_field[200];
  // The band is described twice, as wording for the sheet and as a field of its own; both arrays
  // must outlive the put_mark_outputs call.
  describe_band(sound.band, band, sizeof band, BandText::SHEET);
  put_band_field(sound.band, band_field, sizeof band_field);
  // The values go by position, with the effective speed before the character speed. The null
  // stands where check names its COPY file, as a copy taken here has none. groups_sent can be
  // below groups_total when the operator ends the copy early.
  MarkOutputs outputs{request.command,
                      request.name,
                      nullptr,
                      mark.sheet,
                      mark.json,
                      mark.history,
                      static_cast<int>(sound.effective_wpm),
                      static_cast<int>(sound.wpm),
                      taken.groups_sent,
                      taken.groups_total,
                      band,
                      band_field};
  // The status is kept aside because the wait has to follow the output, and waiting does not
  // change the result.
  int status = put_mark_outputs(work, outputs);
  wait_after_sheet();
  return status;
}

}  // namespace dorva

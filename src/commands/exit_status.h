// The exit statuses of the commands, in one table: each command's status
// means the same thing wherever it is returned, and the README's tables of
// statuses are made from STATUS_MEANINGS (scripts/status-tables).
#pragma once

namespace dorva {

inline constexpr int STATUS_DONE = 0;            // done: sent, written, shown
inline constexpr int STATUS_PASSED = 0;          // a mark: the copy passed
inline constexpr int STATUS_NOT_PASSED = 1;      // a mark: the copy did not pass
inline constexpr int STATUS_TROUBLE = 2;         // a bad argument, or a file or output in trouble
inline constexpr int STATUS_NOTHING_DUE = 3;     // course: no lesson due, the course is complete
inline constexpr int STATUS_OUTPUT_FAILED = 57;  // play: OUT or standard output not written
inline constexpr int STATUS_NOT_SENDABLE = 65;   // play: a control character, nothing to send
inline constexpr int STATUS_UNREADABLE = 66;     // play: FILE cannot be read
inline constexpr int STATUS_NO_SOUND = 69;       // play: no sound library or device
inline constexpr int STATUS_BREAK = 130;         // the break key; a signal n ends the process by n

// What each command's status means, in the order the tables show them.
struct StatusMeaning {
  const char* command;
  int status;
  const char* meaning;
};

inline constexpr StatusMeaning STATUS_MEANINGS[] = {
    {"play", STATUS_DONE, "sent to the end, stopped with `q` or Esc, or the WAV file written"},
    {"play", STATUS_TROUBLE, "a bad option or value, no FILE, or OUT that is FILE itself (one line on standard error)"},
    {"play", STATUS_OUTPUT_FAILED,
     "OUT or standard output could not be written (a missing directory, a full disk, a folder)"},
    {"play", STATUS_NOT_SENDABLE,
     "a control character, or with `--strict` any character with no Morse code but `#` (named with its line and "
     "column), bytes that are no character of the "
     "encoding `--encoding` names (or of UTF-16 after its mark), nothing to send, or too long a text for one WAV "
     "file (4 GiB)"},
    {"play", STATUS_UNREADABLE,
     "FILE cannot be read (missing, a directory, no permission, a device name on Windows), or standard input "
     "longer than 64 MiB"},
    {"play", STATUS_NO_SOUND, "no sound: no sound library or device, or a busy one (`--wav` still works)"},
    {"play", STATUS_BREAK, "the break key (Ctrl+C); 128 + n for signal n"},
    {"check", STATUS_PASSED, "the copy passed: errors at most the allowance"},
    {"check", STATUS_NOT_PASSED, "the copy did not pass"},
    {"check", STATUS_TROUBLE,
     "trouble: a bad option, FILE or COPY missing, unreadable, not text or too long, OUT a folder or FILE or COPY "
     "itself, standard output or OUT not written (one line on standard error, which names the file and says why)"},
    {"check", STATUS_BREAK, "the break key (Ctrl+C)"},
    {"copy", STATUS_PASSED, "the copy passed"},
    {"copy", STATUS_NOT_PASSED, "the copy did not pass"},
    {"copy", STATUS_TROUBLE,
     "trouble: a bad option, FILE unreadable, not a text dorva can mark or send, a terminal that cannot show the "
     "screen, standard output or OUT not written"},
    {"copy", STATUS_BREAK, "the break key (Ctrl+C): no mark, no history line; 128 + n for signal n"},
    {"calls", STATUS_DONE, "the drill done, its score shown (and kept unless `--no-history`)"},
    {"calls", STATUS_TROUBLE,
     "a bad option or value, a terminal that cannot show the drill, standard input ended before the first copy, "
     "or standard output not written"},
    {"calls", STATUS_NO_SOUND, "no sound: no sound library or device, or a busy one; nothing kept"},
    {"calls", STATUS_BREAK, "the break key (Ctrl+C): nothing kept; 128 + n for signal n"},
    {"exam", STATUS_PASSED, "the copy passed by the test's rule"},
    {"exam", STATUS_NOT_PASSED, "the copy did not pass"},
    {"exam", STATUS_TROUBLE,
     "trouble: a bad option or NAME, a terminal that cannot show the screen, standard output or OUT not written"},
    {"exam", STATUS_BREAK, "the break key (Ctrl+C): no mark, no history line; 128 + n for signal n"},
    {"stats", STATUS_DONE, "the progress shown (or that there is no history yet)"},
    {"stats", STATUS_TROUBLE,
     "a bad argument, a history (or the course's state or the drills beside it) that cannot be read, or standard "
     "output not written"},
    {"stats", STATUS_BREAK, "the break key (Ctrl+C)"},
    {"drill", STATUS_DONE, "the drill answered to its count, or to the end of the piped keys, and kept"},
    {"drill", STATUS_TROUBLE,
     "a bad option or value, the course's state that cannot be read, a terminal that cannot show the screen, or "
     "standard output not written"},
    {"drill", STATUS_BREAK, "left with Esc or Ctrl+C (or their bytes piped): nothing kept; 128 + n for signal n"},
    {"course", STATUS_PASSED,
     "the lesson marked, and the next character comes (or the speed rises, or the exam copy passed); or "
     "`--restart`, `--from` done"},
    {"course", STATUS_NOT_PASSED,
     "the lesson marked, and its characters (or a weak one) come again; or `--restart`, `--from` not confirmed"},
    {"course", STATUS_TROUBLE,
     "trouble: a bad option or order, the course's state not read or not written, a terminal that cannot show "
     "the screen, standard output not written"},
    {"course", STATUS_NOTHING_DUE,
     "no lesson due: the course is complete, its exam copy passed (it says what comes next)"},
    {"course", STATUS_BREAK, "the break key (Ctrl+C): nothing recorded; 128 + n for signal n"},
    {"text", STATUS_DONE, "the text written"},
    {"text", STATUS_TROUBLE,
     "a bad KIND, option or value, a word list that cannot be read or holds no word to send, `--meanings` without "
     "`-o`, or FILE or standard output not written (one line on standard error)"},
};

}  // namespace dorva

// Turns the bytes the keyboard sends into editing keys, without a terminal:
// all its functions are pure, so the keyboard code only has to feed them bytes.
//
// Terminal input (raw mode, UTF-8). Sequences understood, from xterm, VTE,
// rxvt, the Linux console and tmux/screen:
//   ESC [ A..D   ESC O A..D        Up Down Right Left
//   ESC [ H F    ESC O H F         Home End
//   ESC [ 1~ 4~  ESC [ 7~ 8~       Home End (VT220 style, rxvt)
//   ESC [ 2~ 3~ 5~ 6~              Ins Del PgUp PgDn
//   ESC O P..S   ESC [ 11~..14~    F1-F4
//   ESC [ [ A..E                   F1-F5 (Linux console)
//   ESC [ 15~ 17~..21~ 23~ 24~     F5-F12
//   ESC [ 1 ; m X   ESC [ n ; m ~  xterm modifiers: m = 1 + Shift 1, Alt 2, Ctrl 4, Meta 8
//   ESC O m X                      the same in older xterm and konsole F1-F4
//   ESC O a..d   ESC [ a..d        rxvt Ctrl+ and Shift+ arrows
//   ESC [ n ^  ESC [ n $  ESC [ n @  rxvt Ctrl+, Shift+, Ctrl+Shift+ of ESC [ n ~
//   ESC key   ESC ESC [ ...        Alt with a key (refused)
// Any other ESC [ or ESC O sequence is taken whole and refused.
//
// Modifiers, as a PC keyboard treats them: Shift does not change Left, Right,
// Home, End, Ins or Del, alone or with Ctrl; Ctrl+Left, Ctrl+Right and Ctrl+End
// are the word and delete keys; every other Ctrl form, every Alt or Meta form
// and every modified function key is refused. The unmodified function keys
// and Ctrl+D and Ctrl+Z also carry their KeyName.
//
// Typed UTF-8 enters the code page 437 byte that shows the same character
// (the no-break space enters FFh). The glyphs of control bytes enter only
// where the Ctrl key of that byte would enter it as a character (Ctrl+A and
// the like); the others, which the screen acts on (line break, tab, clear),
// are refused, and so is a character that code page 437 does not have.
// A terminal whose locale names an 8-bit set (Latin-1, say) sends each
// character as one byte from 80h on; the set says which character it is,
// and the same rules follow.
#pragma once

#include <cstdint>

#include "platform/keys/keys.h"
#include "platform/text/terminal_charset.h"

namespace dorva {

// The PC keys that type no character: terminals send them as escape
// sequences, the Windows console as virtual keys.
enum class PcKey : std::uint8_t {
  UP,
  DOWN,
  LEFT,
  RIGHT,
  HOME,
  END,
  INSERT,
  DELETE,
  PAGE_UP,
  PAGE_DOWN,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// Modifier bits as xterm counts them: its parameter is 1 + the bits.
inline constexpr unsigned KEY_SHIFT = 1, KEY_ALT = 2, KEY_CTRL = 4, KEY_META = 8;

// The editing key of a PC key with the modifiers held, as described above.
Key key_of_pc_key(PcKey pc, unsigned modifiers);

struct DecodedKey {
  bool need_more;  // the bytes begin a key that is not complete yet
  Key key;
  int used;  // bytes the key took from the buffer; 0 with need_more
};

// The first key of bytes[0, count), count >= 1. With more_may_follow false
// (nothing came within the wait after a partial key) a lone ESC is the Esc key
// and any other unfinished key is refused with all its bytes.
DecodedKey decode_terminal_key(const std::uint8_t* bytes, int count, bool more_may_follow);

// The same on a terminal of that character set.
DecodedKey decode_terminal_key(const std::uint8_t* bytes, int count, bool more_may_follow,
                               const TerminalCharset& charset);

// Redirected input: each byte is the key that produces it. CR and LF both end
// an answer; the caller treats CR LF as one end.
Key key_of_stream_byte(std::uint8_t byte);

// The first key of redirected input bytes[0, count), count >= 1: a complete,
// well-formed UTF-8 multi-byte character is the key that types it in a
// terminal (its code page 437 byte, or refused); every other byte is
// key_of_stream_byte. With more_may_follow the beginning of such a character
// waits for the rest; without it (the input has ended) its bytes count one
// by one.
DecodedKey decode_stream_key(const std::uint8_t* bytes, int count, bool more_may_follow);

// A terminal's line mode (a dumb terminal) read as a stream: with an 8-bit
// set each byte from 80h on is the character the set gives it; with UTF-8
// the rules of redirected input.
DecodedKey decode_line_key(const std::uint8_t* bytes, int count, bool more_may_follow, const TerminalCharset& charset);

}  // namespace dorva

#include "platform/keys/key_decoder.h"

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace dorva {
namespace {

constexpr std::uint8_t ESC = 0x1B;

// An unfinished sequence this long is no key: it is not waited on any longer.
constexpr int MAX_SEQUENCE_LENGTH = 64;

// Parameters past this are not keys either; the cap keeps the sum in range.
constexpr int MAX_PARAMETER = 9999;

constexpr Key key(KeyKind kind) { return {kind, 0}; }
constexpr Key character(std::uint8_t byte) { return {KeyKind::CHARACTER, byte}; }
constexpr Key REFUSED = key(KeyKind::REFUSED);

constexpr DecodedKey need_more() { return {true, REFUSED, 0}; }
constexpr DecodedKey decoded(Key key, int used) { return {false, key, used}; }

// What Ctrl+@ to Ctrl+_ (00h-1Fh) do. CHARACTER bytes enter the answer as typed.
// 1Bh (Esc) erases when it stands alone.
constexpr KeyKind CONTROL_KEYS[32] = {
    // 00h-07h
    KeyKind::REFUSED,
    KeyKind::CHARACTER,
    KeyKind::WORD_LEFT,
    KeyKind::BREAK,
    KeyKind::CHARACTER,
    KeyKind::DELETE_TO_END,
    KeyKind::WORD_RIGHT,
    KeyKind::REFUSED,
    // 08h-0Fh
    KeyKind::BACKSPACE,
    KeyKind::TAB,
    KeyKind::IGNORED_INSERT_OFF,
    KeyKind::HOME,
    KeyKind::REFUSED,
    KeyKind::ENTER,
    KeyKind::END,
    KeyKind::CHARACTER,
    // 10h-17h
    KeyKind::CHARACTER,
    KeyKind::CHARACTER,
    KeyKind::INSERT,
    KeyKind::CHARACTER,
    KeyKind::KEY_LINE,
    KeyKind::ERASE,
    KeyKind::CHARACTER,
    KeyKind::CHARACTER,
    // 18h-1Fh
    KeyKind::CHARACTER,
    KeyKind::CHARACTER,
    KeyKind::CHARACTER,
    KeyKind::ERASE,
    KeyKind::RIGHT,
    KeyKind::LEFT,
    KeyKind::REFUSED,
    KeyKind::REFUSED,
};

constexpr std::uint8_t CTRL_D = 0x04;
constexpr std::uint8_t CTRL_Z = 0x1A;

Key control_key(std::uint8_t byte) {
  KeyKind kind = CONTROL_KEYS[byte];
  if (byte == CTRL_D) return {KeyKind::CHARACTER, byte, KeyName::CTRL_D};
  if (byte == CTRL_Z) return {KeyKind::CHARACTER, byte, KeyName::CTRL_Z};
  return kind == KeyKind::CHARACTER ? character(byte) : key(kind);
}

constexpr unsigned SHIFT = KEY_SHIFT, ALT = KEY_ALT, CTRL = KEY_CTRL, META = KEY_META;

enum class Form : std::uint8_t { CSI, SS3, CONSOLE };  // ESC [, ESC O, ESC [ [

struct Sequence {
  Form form;
  int number;          // n of ESC [ n ~; 1 for the forms ending in a letter
  std::uint8_t final;  // the last byte; rxvt's ^ $ @ are looked up as ~
  PcKey key;
  unsigned modifiers;  // those the sequence itself stands for
};

constexpr Sequence SEQUENCES[] = {
    {Form::CSI, 1, 'A', PcKey::UP, 0},
    {Form::SS3, 1, 'A', PcKey::UP, 0},
    {Form::CSI, 1, 'B', PcKey::DOWN, 0},
    {Form::SS3, 1, 'B', PcKey::DOWN, 0},
    {Form::CSI, 1, 'C', PcKey::RIGHT, 0},
    {Form::SS3, 1, 'C', PcKey::RIGHT, 0},
    {Form::CSI, 1, 'D', PcKey::LEFT, 0},
    {Form::SS3, 1, 'D', PcKey::LEFT, 0},
    {Form::CSI, 1, 'H', PcKey::HOME, 0},
    {Form::SS3, 1, 'H', PcKey::HOME, 0},
    {Form::CSI, 1, 'F', PcKey::END, 0},
    {Form::SS3, 1, 'F', PcKey::END, 0},
    // xterm sends F1-F4 as ESC O P..S, and as ESC [ 1 ; m P..S when modified.
    {Form::CSI, 1, 'P', PcKey::F1, 0},
    {Form::SS3, 1, 'P', PcKey::F1, 0},
    {Form::CSI, 1, 'Q', PcKey::F2, 0},
    {Form::SS3, 1, 'Q', PcKey::F2, 0},
    {Form::CSI, 1, 'R', PcKey::F3, 0},
    {Form::SS3, 1, 'R', PcKey::F3, 0},
    {Form::CSI, 1, 'S', PcKey::F4, 0},
    {Form::SS3, 1, 'S', PcKey::F4, 0},
    {Form::CSI, 1, '~', PcKey::HOME, 0},
    {Form::CSI, 2, '~', PcKey::INSERT, 0},
    {Form::CSI, 3, '~', PcKey::DELETE, 0},
    {Form::CSI, 4, '~', PcKey::END, 0},
    {Form::CSI, 5, '~', PcKey::PAGE_UP, 0},
    {Form::CSI, 6, '~', PcKey::PAGE_DOWN, 0},
    {Form::CSI, 7, '~', PcKey::HOME, 0},
    {Form::CSI, 8, '~', PcKey::END, 0},
    {Form::CSI, 11, '~', PcKey::F1, 0},
    {Form::CSI, 12, '~', PcKey::F2, 0},
    {Form::CSI, 13, '~', PcKey::F3, 0},
    {Form::CSI, 14, '~', PcKey::F4, 0},
    {Form::CSI, 15, '~', PcKey::F5, 0},
    {Form::CSI, 17, '~', PcKey::F6, 0},
    {Form::CSI, 18, '~', PcKey::F7, 0},
    {Form::CSI, 19, '~', PcKey::F8, 0},
    {Form::CSI, 20, '~', PcKey::F9, 0},
    {Form::CSI, 21, '~', PcKey::F10, 0},
    {Form::CSI, 23, '~', PcKey::F11, 0},
    {Form::CSI, 24, '~', PcKey::F12, 0},
    {Form::CONSOLE, 1, 'A', PcKey::F1, 0},
    {Form::CONSOLE, 1, 'B', PcKey::F2, 0},
    {Form::CONSOLE, 1, 'C', PcKey::F3, 0},
    {Form::CONSOLE, 1, 'D', PcKey::F4, 0},
    {Form::CONSOLE, 1, 'E', PcKey::F5, 0},
    // rxvt
    {Form::SS3, 1, 'a', PcKey::UP, CTRL},
    {Form::CSI, 1, 'a', PcKey::UP, SHIFT},
    {Form::SS3, 1, 'b', PcKey::DOWN, CTRL},
    {Form::CSI, 1, 'b', PcKey::DOWN, SHIFT},
    {Form::SS3, 1, 'c', PcKey::RIGHT, CTRL},
    {Form::CSI, 1, 'c', PcKey::RIGHT, SHIFT},
    {Form::SS3, 1, 'd', PcKey::LEFT, CTRL},
    {Form::CSI, 1, 'd', PcKey::LEFT, SHIFT},
};

bool is_function_key(PcKey key) { return key >= PcKey::F1; }

// The numeric parameters of a sequence: digits, at most two fields split by ';'.
struct Parameters {
  int values[2];  // an empty or absent field is 0
  int count;      // fields present; 0 when there are no parameter bytes
};

bool parse_parameters(const std::uint8_t* bytes, int length, Parameters& parameters) {
  parameters = {{0, 0}, length > 0 ? 1 : 0};
  for (int i = 0; i < length; ++i) {
    std::uint8_t byte = bytes[i];
    if (byte == ';') {
      if (parameters.count == 2) return false;
      ++parameters.count;
    } else if (byte >= '0' && byte <= '9') {
      int& value = parameters.values[parameters.count - 1];
      value = value * 10 + (byte - '0');
      if (value > MAX_PARAMETER) value = MAX_PARAMETER;
    } else {
      return false;  // private markers, sub-parameters, intermediates: no key of ours
    }
  }
  return true;
}

// rxvt marks Ctrl, Shift and Ctrl+Shift with the last byte in place of '~'.
unsigned rxvt_modifiers(std::uint8_t final) {
  if (final == '^') return CTRL;
  if (final == '$') return SHIFT;
  if (final == '@') return CTRL | SHIFT;
  return 0;
}

// Where the key of a sequence is looked up: its form, number, final byte and
// the modifiers its parameters carry. False when the parameters fit no key.
bool find_sequence(const std::uint8_t* bytes, int length, Sequence& found) {
  Form form = bytes[1] == 'O' ? Form::SS3 : (bytes[2] == '[' ? Form::CONSOLE : Form::CSI);
  int start = form == Form::CONSOLE ? 3 : 2;
  std::uint8_t final = bytes[length - 1];
  Parameters parameters;
  if (!parse_parameters(bytes + start, length - 1 - start, parameters)) return false;
  int number = 1;
  int modifier_parameter = 1;
  unsigned modifiers = rxvt_modifiers(final);
  if (modifiers != 0) {
    if (parameters.count != 1) return false;
    number = parameters.values[0];
    final = '~';
  } else if (form == Form::SS3) {
    if (parameters.count > 0) modifier_parameter = parameters.values[parameters.count - 1];
  } else if (final == '~') {
    number = parameters.values[0];
    modifier_parameter = parameters.values[1];
  } else {
    if (parameters.count > 0 && parameters.values[0] != 0) number = parameters.values[0];
    modifier_parameter = parameters.values[1];
  }
  if (modifier_parameter == 0) modifier_parameter = 1;
  if (modifier_parameter > 16) return false;
  modifiers |= static_cast<unsigned>(modifier_parameter - 1);
  for (const Sequence& sequence : SEQUENCES) {
    if (sequence.form == form && sequence.number == number && sequence.final == final) {
      found = sequence;
      found.modifiers |= modifiers;
      return true;
    }
  }
  return false;
}

Key key_of_sequence(const std::uint8_t* bytes, int length) {
  Sequence sequence;
  if (!find_sequence(bytes, length, sequence)) return REFUSED;
  return key_of_pc_key(sequence.key, sequence.modifiers);
}

// Bytes between the introducer and the final byte: parameters (30h-3Fh) and
// intermediates (20h-2Fh). rxvt ends sequences with '$', so it counts as final.
bool inside_sequence(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F && byte != '$'; }
bool ends_sequence(std::uint8_t byte) { return (byte >= 0x40 && byte <= 0x7E) || byte == '$'; }

// ESC [ or ESC O and what follows. The whole sequence is taken even when it
// is no key, so that none of its bytes are typed into the answer.
DecodedKey decode_sequence(const std::uint8_t* bytes, int count, bool more_may_follow) {
  int end = 2;
  if (bytes[1] == '[' && count > 2 && bytes[2] == '[') {
    end = 3;  // Linux console F1-F5: ESC [ [ letter
  } else {
    while (end < count && inside_sequence(bytes[end])) ++end;
  }
  if (end >= count) {
    bool worth_waiting = more_may_follow && count < MAX_SEQUENCE_LENGTH;
    return worth_waiting ? need_more() : decoded(REFUSED, count);
  }
  // A byte that cannot be in a sequence cuts it off and starts the next key.
  if (!ends_sequence(bytes[end])) return decoded(REFUSED, end);
  return decoded(key_of_sequence(bytes, end + 1), end + 1);
}

bool starts_sequence(std::uint8_t byte) { return byte == '[' || byte == 'O'; }

// ESC ESC: Esc typed twice, or Alt with a key that is itself a sequence (rxvt).
DecodedKey decode_double_escape(const std::uint8_t* bytes, int count, bool more_may_follow) {
  if (count == 2 && more_may_follow) return need_more();
  if (count == 2 || !starts_sequence(bytes[2])) return decoded(key(KeyKind::ERASE), 1);
  DecodedKey inner = decode_sequence(bytes + 1, count - 1, more_may_follow);
  if (inner.need_more) return inner;
  return decoded(REFUSED, 1 + inner.used);
}

DecodedKey decode_escape(const std::uint8_t* bytes, int count, bool more_may_follow, const TerminalCharset& charset) {
  if (count == 1) return more_may_follow ? need_more() : decoded(key(KeyKind::ERASE), 1);
  if (starts_sequence(bytes[1])) return decode_sequence(bytes, count, more_may_follow);
  if (bytes[1] == ESC) return decode_double_escape(bytes, count, more_may_follow);
  // Alt with a key: ESC, then the key's own bytes.
  DecodedKey inner = decode_terminal_key(bytes + 1, count - 1, more_may_follow, charset);
  if (inner.need_more) return inner;
  return decoded(REFUSED, 1 + inner.used);
}

Key key_of_code_point(std::uint32_t cp) {
  int byte = cp437_from_code_point(cp);
  if (byte < 0) return REFUSED;
  std::uint8_t shown = static_cast<std::uint8_t>(byte);
  if (shown < 0x20 && CONTROL_KEYS[shown] != KeyKind::CHARACTER) return REFUSED;
  return character(shown);
}

DecodedKey decode_utf8(const std::uint8_t* bytes, int count, bool more_may_follow) {
  Utf8Read read = utf8_read(bytes, count);
  if (read.cut) return more_may_follow ? need_more() : decoded(REFUSED, count);
  if (read.length == 0) return decoded(REFUSED, 1);
  return decoded(key_of_code_point(read.code_point), read.length);
}

// One byte of an 8-bit set, 80h-FFh.
DecodedKey decode_set_byte(std::uint8_t byte, const TerminalCharset& charset) {
  std::int32_t character = charset.typed[byte];
  if (character < 0) return decoded(REFUSED, 1);
  return decoded(key_of_code_point(static_cast<std::uint32_t>(character)), 1);
}

}  // namespace

// A PC keyboard sends the cursor keys the same with and without Shift, so
// Shift is dropped from them.
Key key_of_pc_key(PcKey pc, unsigned modifiers) {
  if (modifiers & (ALT | META)) return REFUSED;
  if (is_function_key(pc)) {
    if (modifiers != 0) return REFUSED;
    int number = static_cast<int>(pc) - static_cast<int>(PcKey::F1);
    return {KeyKind::IGNORED, 0, static_cast<KeyName>(static_cast<int>(KeyName::F1) + number)};
  }
  bool ctrl = (modifiers & CTRL) != 0;
  switch (pc) {
    case PcKey::LEFT: return key(ctrl ? KeyKind::WORD_LEFT : KeyKind::LEFT);
    case PcKey::RIGHT: return key(ctrl ? KeyKind::WORD_RIGHT : KeyKind::RIGHT);
    case PcKey::END: return key(ctrl ? KeyKind::DELETE_TO_END : KeyKind::END);
    case PcKey::HOME: return ctrl ? REFUSED : key(KeyKind::HOME);
    case PcKey::INSERT: return ctrl ? REFUSED : key(KeyKind::INSERT);
    case PcKey::DELETE: return ctrl ? REFUSED : key(KeyKind::DELETE);
    default: return REFUSED;  // Up, Down, PgUp, PgDn in every form
  }
}

DecodedKey decode_terminal_key(const std::uint8_t* bytes, int count, bool more_may_follow) {
  return decode_terminal_key(bytes, count, more_may_follow, utf8_charset());
}

DecodedKey decode_terminal_key(const std::uint8_t* bytes, int count, bool more_may_follow,
                               const TerminalCharset& charset) {
  if (count < 1) return need_more();
  std::uint8_t first = bytes[0];
  if (first == ESC) return decode_escape(bytes, count, more_may_follow, charset);
  if (first < 0x20) return decoded(control_key(first), 1);
  if (first < 0x7F) return decoded(character(first), 1);
  if (first == 0x7F) return decoded(key(KeyKind::BACKSPACE), 1);
  if (!charset.utf8) return decode_set_byte(first, charset);
  return decode_utf8(bytes, count, more_may_follow);
}

Key key_of_stream_byte(std::uint8_t byte) {
  if (byte == 0x0A) return key(KeyKind::ENTER);
  if (byte < 0x20) return control_key(byte);
  return character(byte);
}

// A multi-byte character is taken only when all of it is there and well
// formed; a byte that breaks it, or the end of the input, leaves every byte
// of it to stand for itself, as in a file written in code page 437.
DecodedKey decode_stream_key(const std::uint8_t* bytes, int count, bool more_may_follow) {
  if (count < 1) return need_more();
  if (bytes[0] >= 0x80) {
    Utf8Read read = utf8_read(bytes, count);
    if (read.cut && more_may_follow) return need_more();
    if (read.length > 1) return decoded(key_of_code_point(read.code_point), read.length);
  }
  return decoded(key_of_stream_byte(bytes[0]), 1);
}

DecodedKey decode_line_key(const std::uint8_t* bytes, int count, bool more_may_follow, const TerminalCharset& charset) {
  if (count >= 1 && bytes[0] >= 0x80 && !charset.utf8) return decode_set_byte(bytes[0], charset);
  return decode_stream_key(bytes, count, more_may_follow);
}

}  // namespace dorva

#include "morse/text_check.h"

#include "morse/sign_reader.h"

namespace dorva {
namespace {

// The check in one encoding, to the end of the text; not_decoded and
// read_failed come back at once.
SignKind check_as(TextCheck& check, ByteInput input, TextEncoding encoding, const MorseTiming& timing) {
  SignReader reader;
  sign_reader_start(reader, input, encoding);
  check.samples = timing.lead_in;
  check.groups = 0;
  check.signs = 0;
  check.no_codes = 0;
  for (;;) {
    SignRead sign = read_sign(reader);
    check.encoding = reader.text.encoding;  // as a byte-order mark said
    check.left_out = reader.left_out;
    check.first_left_out = reader.first_left_out;
    check.foreign_left_out = reader.foreign_left_out;
    check.first_foreign = reader.first_foreign;
    if (sign.kind == SignKind::no_code) {
      if (check.no_codes++ == 0) check.no_code = sign.item;
      continue;
    }
    if (sign.kind != SignKind::sign) {
      if (sign.kind != SignKind::end) check.no_code = sign.item;
      return sign.kind;
    }
    ++check.signs;
    check.samples += sign_samples(timing, sign.code, sign.word_ends);
    if (sign.word_ends && sign.is_group && check.groups < UINT32_MAX) ++check.groups;
  }
}

// The characters of a reading that have no code: those left out and the
// control characters.
std::uint64_t without_code(const TextCheck& check) { return check.no_codes + check.left_out; }

TextCheckResult result_of(SignKind kind, const TextCheck& check) {
  switch (kind) {
    case SignKind::not_decoded: return TextCheckResult::not_decoded;
    case SignKind::read_failed: return TextCheckResult::read_failed;
    default: break;
  }
  if (check.no_codes > 0) return TextCheckResult::no_code;
  return check.signs == 0 ? TextCheckResult::nothing_to_send : TextCheckResult::ok;
}

}  // namespace

TextCheck check_text(ByteInput input, const MorseTiming& timing, EncodingChoice choice) {
  TextCheck check{};
  SignKind kind = check_as(check, input, starting_encoding(choice), timing);
  // Not UTF-8, and not marked as anything else: one byte a character, the
  // reading under which more characters have a code (code page 437 on a tie).
  if (choice == EncodingChoice::automatic && kind == SignKind::not_decoded && check.encoding == TextEncoding::utf8) {
    if (!input.rewind(input.context)) {
      check.result = TextCheckResult::read_failed;
      return check;
    }
    kind = check_as(check, input, TextEncoding::cp437, timing);
    if (kind == SignKind::end && without_code(check) > 0) {
      TextCheck other{};
      if (!input.rewind(input.context)) {
        check.result = TextCheckResult::read_failed;
        return check;
      }
      SignKind other_kind = check_as(other, input, TextEncoding::cp1252, timing);
      if (other_kind != SignKind::end || without_code(other) < without_code(check)) {
        check = other;
        kind = other_kind;
      }
    }
  }
  check.result = result_of(kind, check);
  return check;
}

}  // namespace dorva

#include "morse/text_check.h"

#include "morse/sign_reader.h"

namespace dorva {
namespace {

// A character without a code is named in the encoding the whole text is
// read in, so the rest of a UTF-8 reading must be UTF-8 too.
bool rest_is_utf8(TextReader& text) {
  for (;;) {
    TextItem item = read_text_item(text);
    if (item.kind == TextItemKind::not_utf8) return false;
    if (item.kind != TextItemKind::character) return true;
  }
}

// The check in one encoding; not_utf8 comes back as its own answer.
SignKind check_as(TextCheck& check, ByteInput input, TextEncoding encoding, const MorseTiming& timing) {
  SignReader reader;
  sign_reader_start(reader, input, encoding);
  check.encoding = encoding;
  check.samples = timing.lead_in;
  check.groups = 0;
  check.signs = 0;
  for (;;) {
    SignRead sign = read_sign(reader);
    if (sign.kind == SignKind::no_code && encoding == TextEncoding::utf8 && !rest_is_utf8(reader.text)) {
      return SignKind::not_utf8;
    }
    if (sign.kind != SignKind::sign) {
      check.no_code = sign.item;
      check.left_out = reader.left_out;
      check.first_left_out = reader.first_left_out;
      return sign.kind;
    }
    ++check.signs;
    check.samples += sign_samples(timing, sign.code, sign.word_ends);
    if (sign.word_ends && sign.is_group && check.groups < UINT32_MAX) ++check.groups;
  }
}

}  // namespace

TextCheck check_text(ByteInput input, const MorseTiming& timing) {
  TextCheck check{};
  SignKind kind = check_as(check, input, TextEncoding::utf8, timing);
  if (kind == SignKind::not_utf8) {
    kind = input.rewind(input.context) ? check_as(check, input, TextEncoding::cp437, timing) : SignKind::read_failed;
  }
  switch (kind) {
    case SignKind::no_code: check.result = TextCheckResult::no_code; break;
    case SignKind::read_failed: check.result = TextCheckResult::read_failed; break;
    default: check.result = check.signs == 0 ? TextCheckResult::nothing_to_send : TextCheckResult::ok;
  }
  return check;
}

}  // namespace dorva

// The copy reader, the aligner and the mark over any two texts: the input up
// to its first 00h byte is the practice file, the rest the copy. The counts
// hold together, the steps account for every sign of both texts once and in
// order, the errors are no more than the longer text, and a copy that is the
// file itself, less the '#' that is never sent, has none. The sheet and the JSON fit their fixed buffers.
// Marked by each test's rule, the rule's count agrees with the plain one as
// far as the rule says, and its sheet and JSON fit as well.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check.h"
#include "marking/copy_sheet.h"
#include "marking/mark_json.h"
#include "marking/marking_work.h"
#include "morse/morse_code.h"
#include "morse/text_check.h"

using namespace dorva;

namespace {

MarkingWork work;

void check_steps(const Signs& sent, const Signs& copied, const Alignment& alignment) {
  int next_sent = 0;
  int next_copied = 0;
  int errors = 0;
  for (int k = 0; k < alignment.count; ++k) {
    if (alignment.sent[k] >= 0) FUZZ_CHECK(alignment.sent[k] == next_sent++);
    if (alignment.copied[k] >= 0) FUZZ_CHECK(alignment.copied[k] == next_copied++);
    bool match = alignment.step[k] == Step::match;
    if (match) FUZZ_CHECK(sent.sign[alignment.sent[k]] == copied.sign[alignment.copied[k]]);
    errors += match ? 0 : 1;
  }
  FUZZ_CHECK(next_sent == sent.count && next_copied == copied.count);
  FUZZ_CHECK(errors == alignment.errors);
  FUZZ_CHECK(errors <= (sent.count > copied.count ? sent.count : copied.count));
}

void check_counts(const MarkCounts& counts) {
  FUZZ_CHECK(counts.errors == counts.wrong + counts.missed + counts.extra);
  FUZZ_CHECK(counts.wrong + counts.missed <= counts.characters);
  FUZZ_CHECK(counts.passed == (counts.errors <= counts.max_errors));
}

void mark_and_check(MarkingWork& w) {
  mark_signs(w, -1);
  check_steps(w.sent, w.copied, w.alignment);
  check_counts(w.mark.counts);
  TextOut json{w.output, sizeof w.output};
  write_mark_json(w.sent, w.copied, w.alignment, w.mark, {w.file.encoding, w.copy_encoding}, json);
  FUZZ_CHECK(!json.full);
  TextOut sheet{w.sheet_file, sizeof w.sheet_file};
  write_sheet(SheetInput{w.sent, w.copied, w.alignment, w.mark, "", false}, sheet);
  FUZZ_CHECK(!sheet.full);
  for (const ExamRule& rule : EXAM_RULES) {
    mark_by_rule(&rule, w.sent, w.alignment, w.mark, w.rule_mark);
    const RuleMark& by_rule = w.rule_mark;
    const MarkCounts& counts = w.mark.counts;
    switch (rule.pass) {
      case RulePass::CAPPED_GROUPS:
        FUZZ_CHECK(by_rule.errors <= counts.errors + rule.group_cap * w.mark.extra_group_count);
        FUZZ_CHECK(by_rule.errors <= rule.group_cap * (w.sent.groups + w.mark.extra_group_count));
        FUZZ_CHECK((counts.errors == 0) == (by_rule.errors == 0));
        break;
      case RulePass::SOLID_COPY:
        FUZZ_CHECK(by_rule.longest.count <= 2 * w.sent.count);
        FUZZ_CHECK((by_rule.longest.first < 0) == (by_rule.longest.count == 0));
        FUZZ_CHECK(by_rule.longest.first <= by_rule.longest.last);
        break;
      case RulePass::PART_ERRORS: FUZZ_CHECK(by_rule.text_errors + by_rule.figure_errors == counts.errors); break;
      case RulePass::ERRORS: FUZZ_CHECK(by_rule.errors == counts.errors); break;
    }
    TextOut rule_json{w.output, sizeof w.output};
    write_mark_json(w.sent, w.copied, w.alignment, w.mark, {w.file.encoding, w.copy_encoding}, rule_json, -1, &by_rule);
    FUZZ_CHECK(!rule_json.full);
    TextOut rule_sheet{w.sheet_file, sizeof w.sheet_file};
    write_sheet(SheetInput{w.sent, w.copied, w.alignment, w.mark, "", false, &by_rule}, rule_sheet);
    FUZZ_CHECK(!rule_sheet.full);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const void* zero = std::memchr(data, 0, size);
  std::size_t file_size =
      zero != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data) : size;
  const std::uint8_t* copy = data + file_size + (zero != nullptr ? 1 : 0);
  std::size_t copy_size = size - file_size - (zero != nullptr ? 1 : 0);
  if (file_size > sizeof work.file.bytes) return 0;
  if (file_size > 0) std::memcpy(work.file.bytes, data, file_size);
  work.file.length = file_size;
  if (take_practice_text(EncodingChoice::automatic, morse_timing(8000, 20, 20), work.file, work.sent) !=
      ReadTrouble::none) {
    return 0;
  }
  TextEncoding file_encoding = work.file.encoding;
  // The file against itself as it is heard, without the characters the
  // sound leaves out: no error. A '<' left out may have parted a prosign's
  // letters that the characters taken out would join again, so a file with
  // one is let be.
  static std::uint8_t heard[MAX_TEXT_BYTES];
  std::size_t heard_size = 0;
  bool has_bracket = false;
  TextEncoding reading = file_encoding;
  std::size_t at = text_mark(data, file_size, reading);
  while (at < file_size) {
    Decoded decoded = decode_character(data + at, file_size - at, file_encoding);
    if (decoded.length == 0) break;
    has_bracket = has_bracket || decoded.code_point == '<';
    if (!morse_left_out(decoded.code_point)) {
      std::memcpy(heard + heard_size, data + at, static_cast<std::size_t>(decoded.length));
      heard_size += static_cast<std::size_t>(decoded.length);
    }
    at += static_cast<std::size_t>(decoded.length);
  }
  bool heard_whole = (file_encoding == TextEncoding::utf8 || is_single_byte(file_encoding)) && !has_bracket;
  if (heard_whole && read_signs(heard, heard_size, file_encoding, work.copied) == ReadTrouble::none) {
    mark_and_check(work);
    FUZZ_CHECK(work.mark.counts.errors == 0);
  }
  TextEncoding copy_encoding = copy_text_encoding(copy, copy_size, EncodingChoice::automatic, work.sent);
  if (read_signs(copy, copy_size, copy_encoding, work.copied) != ReadTrouble::none) return 0;
  mark_and_check(work);
  return 0;
}

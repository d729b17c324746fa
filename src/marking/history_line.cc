/*
 * Writes a mark as one tab-separated history line and reads it back, keeping lines with fewer
 * fields readable. Writer and reader share a fixed field order, so a change to one needs the same
 * change in the other. read_history_line splits the line, checks the required fields, then takes
 * the optional ones if they are there; mark_allowance and mark_passed fill in what such a line
 * leaves unknown. The count and sign entry readers also serve as the checks for damage.
 */
#include "marking/history_line.h"

#include "platform/text/utf8.h"

namespace dorva {
namespace {

// A file name as write_history_line writes it.
bool plain_name(std::string_view name) {
  std::size_t at = 0;
  while (at < name.size()) {
    std::size_t left = name.size() - at;
    Utf8Read read =
        utf8_read(reinterpret_cast<const std::uint8_t*>(name.data() + at), left > 4 ? 4 : static_cast<int>(left));
    // A tab or line end inside a name would shift the fields, so control characters are refused,
    // as are bytes that do not decode. An empty name passes.
    if (read.length == 0 || read.code_point < 0x20 || read.code_point == 0x7F) return false;
    at += static_cast<std::size_t>(read.length);
  }
  return true;
}

bool looks_like_time(std::string_view when) {
  // 2026-12-25T18:30:00
  if (when.size() != 19) return false;
  for (std::size_t i = 0; i < when.size(); ++i) {
    char c = when[i];
    bool digit = c >= '0' && c <= '9';
    // '0' stands for any digit here. This checks the shape alone: a month of 99 gets through.
    char expected = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '0';
    if (expected == '0' ? !digit : c != expected) return false;
  }
  return true;
}

// A count, or "-" for one below `least` (not known).
void put_known(TextOut& out, int value, int least) {
  // `least` differs by field: a speed of 0 is unknown, but an allowance of 0 errors is a real
  // value and must be written as a number.
  if (value >= least) {
    put_number(out, value);
  } else {
    put_char(out, '-');
  }
}

// A count, or "-" read as `unknown`.
bool read_known(std::string_view text, int unknown, int& out) {
  if (text == "-") {
    out = unknown;
    return true;
  }
  return read_count(text, out);
}

}  // namespace

bool read_count(std::string_view text, int& out) {
  constexpr long long MAX_COUNT = 1000000000;
  // Ten characters hold the largest count, 1000000000, and keep the sum below well inside a long
  // long. `out` is set on success alone.
  if (text.empty() || text.size() > 10) return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > MAX_COUNT) return false;
  out = static_cast<int>(value);
  return true;
}

void put_sign_entries(const CopyMark& mark, TextOut& out) {
  for (int i = 0; i < mark.character_count; ++i) {
    const CharacterErrors& character = mark.characters[i];
    if (i > 0) put_char(out, ' ');
    put_sign(out, character.sign);
    put_char(out, ':');
    put_number(out, character.sent);
    put_char(out, ':');
    // Wrong and missed signs are written as one number, so the line cannot tell them apart per
    // character.
    put_number(out, character.wrong + character.missed);
  }
}

void write_history_line(const HistoryMark& entry, const CopyMark& mark, TextOut& out) {
  put(out, entry.when);
  put_char(out, '\t');
  put_shown_name(out, entry.file, 1000);
  put_char(out, '\t');
  put_known(out, entry.wpm, 1);
  // The same order as `counts` in read_history_line, fields 3 to 7.
  const int counts[] = {entry.characters, entry.errors, entry.wrong, entry.missed, entry.extra};
  for (int count : counts) {
    put_char(out, '\t');
    put_number(out, count);
  }
  put_char(out, '\t');
  put_sign_entries(mark, out);
  put_char(out, '\t');
  put_known(out, entry.character_wpm, 1);
  put_char(out, '\t');
  put_known(out, entry.max_errors, 0);
  put_char(out, '\t');
  put(out, entry.verdict == Verdict::PASSED ? "pass" : entry.verdict == Verdict::NOT_PASSED ? "fail" : "-");
  put_char(out, '\t');
  put(out, entry.band.empty() ? std::string_view("-") : entry.band);
  put_char(out, '\t');
  put(out, entry.rule.empty() ? std::string_view("-") : entry.rule);
  // Plain marks end after the rule; the two further fields are for entries with a kind.
  if (!entry.kind.empty()) {
    put_char(out, '\t');
    put(out, entry.kind);
    put_char(out, '\t');
    put_number(out, entry.score);
  }
  put_char(out, '\n');
}

bool read_history_line(std::string_view line, HistoryMark& out) {
  // The fields this dorva knows; the rest of the line, from the tab after
  // the last of them, is a later dorva's and is not looked at.
  std::string_view fields[HISTORY_FIELDS];
  int count = 0;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= line.size() && count < HISTORY_FIELDS; ++at) {
    if (at < line.size() && line[at] != '\t') continue;
    fields[count++] = line.substr(start, at - start);
    start = at + 1;
  }
  // Too few fields is damage. On any false return `out` may already be partly filled and must not
  // be used.
  if (count < HISTORY_FIRST_FIELDS || !looks_like_time(fields[0]) || !plain_name(fields[1])) return false;
  // The texts in `out` are views into `line`, which has to live as long as they are used.
  out.when = fields[0];
  out.file = fields[1];
  if (!read_known(fields[2], 0, out.wpm)) return false;
  int* counts[] = {&out.characters, &out.errors, &out.wrong, &out.missed, &out.extra};
  for (int i = 0; i < 5; ++i) {
    if (!read_count(fields[3 + i], *counts[i])) return false;
  }
  // A cross-check between fields: 5 errors must be, say, 3 wrong, 1 missed and 1 extra.
  if (out.errors != out.wrong + out.missed + out.extra) return false;
  out.signs = fields[8];
  // Every entry must read, so that a damaged line is skipped whole.
  std::string_view signs = out.signs;
  // The entries are walked here for checking; `out.signs` keeps the text for callers to walk
  // again.
  SignEntry entry;
  while (!signs.empty()) {
    if (!next_sign_entry(signs, entry)) return false;
  }
  // What a shorter line leaves unsaid: 0 for no known speed, -1 for no known allowance, as 0 would
  // mean no errors allowed.
  out.character_wpm = 0;
  out.max_errors = -1;
  out.verdict = Verdict::NOT_KNOWN;
  out.rule = {};
  if (count > 9 && !read_known(fields[9], 0, out.character_wpm)) return false;
  if (count > 10 && !read_known(fields[10], -1, out.max_errors)) return false;
  if (count > 11) {
    if (fields[11] == "pass") {
      out.verdict = Verdict::PASSED;
    } else if (fields[11] == "fail") {
      out.verdict = Verdict::NOT_PASSED;
    } else if (fields[11] != "-") {
      return false;
    }
  }
  out.band = count > 12 ? fields[12] : std::string_view();
  // A rule this dorva does not know is a later dorva's: kept as it is.
  if (count > 13 && fields[13] != "-") {
    if (!plain_name(fields[13])) return false;
    out.rule = fields[13];
  }
  // A drill's line says so after the mark's fields; any other field there
  // is a later dorva's, on a mark.
  out.kind = {};
  out.score = 0;
  if (count > HISTORY_MARK_FIELDS && fields[HISTORY_MARK_FIELDS] == CALL_DRILL_KIND) {
    int score = 0;
    // Once the kind is there the score must follow and read, or the line is damaged.
    if (count <= HISTORY_MARK_FIELDS + 1 || !read_count(fields[HISTORY_MARK_FIELDS + 1], score)) return false;
    out.kind = CALL_DRILL_KIND;
    out.score = score;
  }
  return true;
}

int mark_allowance(const HistoryMark& mark) {
  // A negative allowance means none was written, so the default for the text's length applies.
  return mark.max_errors >= 0 ? mark.max_errors : default_max_errors(mark.characters);
}

bool mark_passed(const HistoryMark& mark) {
  // The written verdict comes first, since a rule may decide otherwise than the error count would.
  if (mark.verdict != Verdict::NOT_KNOWN) return mark.verdict == Verdict::PASSED;
  return mark.errors <= mark_allowance(mark);
}

// Takes one "C:sent:errors" entry off the front: "E:12:1 T:9:0" gives E, 12 and 1 and leaves
// "T:9:0". `signs` moves on only when the entry reads, so a loop must stop at false.
bool next_sign_entry(std::string_view& signs, SignEntry& out) {
  if (signs.empty()) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(signs.data());
  Utf8Read sign = utf8_read(bytes, signs.size() < 4 ? static_cast<int>(signs.size()) : 4);
  if (sign.length == 0 || sign.code_point == ' ') return false;
  std::size_t end = signs.find(' ');
  std::string_view entry = signs.substr(0, end);
  std::string_view rest = end == std::string_view::npos ? std::string_view() : signs.substr(end + 1);
  // A space with nothing after it suggests a cut line, and is refused.
  if (end != std::string_view::npos && rest.empty()) return false;
  std::string_view numbers = entry.substr(static_cast<std::size_t>(sign.length));
  if (numbers.empty() || numbers[0] != ':') return false;
  numbers.remove_prefix(1);
  std::size_t colon = numbers.find(':');
  if (colon == std::string_view::npos) return false;
  // More errors than times sent cannot be, so such an entry is damaged.
  if (!read_count(numbers.substr(0, colon), out.sent) || !read_count(numbers.substr(colon + 1), out.errors) ||
      out.errors > out.sent) {
    return false;
  }
  out.sign = sign.code_point;
  signs = rest;
  return true;
}

}  // namespace dorva
